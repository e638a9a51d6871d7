// Geometry built every frame: sprites, lines, trails, particles, 3D text and the overlay.
#include "engine/render/gl_backend.h"

#include <epoxy/gl.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_index.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh_hook.h"
#include "engine/render/trail_renderer.h"

namespace Engine {

// Turns one dynamic renderer into triangles appended to vertex and index lists shared by the whole
// camera pass, and separately draws the 2D overlay. Sprites, lines, trails and particles all end
// in one quad helper, lines and trails by way of a ribbon helper; text is appended by its own
// hook. The caller tells items apart by how far the index list grew, so a renderer with nothing to
// show simply adds nothing. The overlay draws straight into the final target with its own program
// and buffers, and must leave the cached GL state matching what it bound.
void GlBackend::BuildDynamic(const IndexEntry& e, const Camera& camera, Vector3 cameraPos) {
    const Renderer& r = *e.renderer;
    const Transform& ct = camera.GetTransform();
    const Vector3 camRight = ct.Right(), camUp = ct.Up(), camFwd = ct.Forward();
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc,
                    Vector2 ud, uint32_t ca, uint32_t cb, Vector3 normal) {
        // Indices count from the start of the shared list, so they must be based on its size
        // before the four vertices go in. With 8 vertices present, the quad becomes 8, 11, 10 and
        // 8, 10, 9.
        const uint32_t base = static_cast<uint32_t>(dynamicVertices.size());
        dynamicVertices.push_back({a, normal, ua, ca});
        dynamicVertices.push_back({b, normal, ub, ca});
        dynamicVertices.push_back({c, normal, uc, cb});
        dynamicVertices.push_back({d, normal, ud, cb});
        // Clockwise as seen from the camera: a bottom-left, b bottom-right, c top-right, d top-left.
        const uint32_t idx[6] = {base, base + 3, base + 2, base, base + 2, base + 1};
        dynamicIndices.insert(dynamicIndices.end(), idx, idx + 6);
    };
    // A ribbon through points, facing the camera, with width and colour per point.
    auto ribbon = [&](auto pointAt, int n, auto widthAt, auto colorAt) {
        // There is one quad per pair of neighbouring points, so fewer than two points produce
        // nothing and the callbacks are not called.
        for (int i = 0; i + 1 < n; ++i) {
            const Vector3 p0 = pointAt(i), p1 = pointAt(i + 1);
            const Vector3 along = (p1 - p0).Normalized();
            // The side vector is perpendicular to both the segment and the view from its first
            // point, which turns the ribbon's flat face to the camera. Both ends of the segment
            // use it, so each quad stays flat.
            Vector3 side0 = Vector3::Cross(along, (cameraPos - p0).Normalized()).Normalized();
            // A segment pointing straight at the camera has no usable cross product; the camera's
            // right stands in so that the quad keeps its width.
            if (side0.SqrMagnitude() < 1e-6f)
                side0 = camRight;
            const Vector3 s0 = side0 * (widthAt(i) * 0.5f), s1 = side0 * (widthAt(i + 1) * 0.5f);
            // Texture V runs once along the whole ribbon: with 5 points, the segment at i = 1
            // covers 0.25 to 0.5.
            const float t0 = n > 1 ? static_cast<float>(i) / (n - 1) : 0,
                        t1 = n > 1 ? static_cast<float>(i + 1) / (n - 1) : 1;
            quad(p0 - s0, p0 + s0, p1 + s1, p1 - s1, {0, t0}, {1, t0}, {1, t1}, {0, t1}, colorAt(i),
                 colorAt(i + 1), -camFwd);
        }
    };
    switch (e.kind) {
        case RendererKind::Sprite: {
            const auto* sr = static_cast<const SpriteRenderer*>(&r);
            Vector3 c[4];
            Vector2 uv[4];
            sr->GetQuad(c, uv);
            const Matrix4x4& m = sr->GetTransform().LocalToWorldMatrix();
            const uint32_t col = sr->color.ToRgba8();
            // The corners must arrive in the order the quad helper expects, starting bottom-left
            // and going round by bottom-right. The normal points against the transform's forward.
            quad(m.MultiplyPoint3x4(c[0]), m.MultiplyPoint3x4(c[1]), m.MultiplyPoint3x4(c[2]),
                 m.MultiplyPoint3x4(c[3]), uv[0], uv[1], uv[2], uv[3], col, col,
                 -sr->GetTransform().Forward());
            break;
        }
        case RendererKind::Line: {
            const auto* lr = static_cast<const LineRenderer*>(&r);
            const int n = lr->PositionCount();
            const Matrix4x4& m = lr->GetTransform().LocalToWorldMatrix();
            // A closed line repeats its first point at the end: 4 positions make 5 points, and
            // point 4 wraps to position 0 through the modulo. Two points have nothing to close.
            const int total = lr->loop && n > 2 ? n + 1 : n;
            auto point = [&](int i) {
                const Vector3 p = lr->positions[i % n];
                return lr->useWorldSpace ? p : m.MultiplyPoint3x4(p);
            };
            auto t = [&](int i) { return total > 1 ? static_cast<float>(i) / (total - 1) : 0.0f; };
            ribbon(
                point, total,
                [&](int i) { return Mathf::Lerp(lr->startWidth, lr->endWidth, t(i)) * lr->widthMultiplier; },
                [&](int i) { return Color::Lerp(lr->startColor, lr->endColor, t(i)).ToRgba8(); });
            break;
        }
        case RendererKind::Trail: {
            const auto* tr = static_cast<const TrailRenderer*>(&r);
            // Newest first: the object itself is the wide, start-coloured head of the trail.
            const int n = tr->PointCount() + 1;
            const Vector3 headPos = tr->GetTransform().Position();
            // Stored points run oldest to newest, so they are read backwards after the head. With
            // 3 stored points n is 4: i = 1 reads point 2 and i = 3 reads point 0.
            auto point = [&](int i) { return i == 0 ? headPos : tr->PointAt(n - 1 - i).position; };
            auto t = [&](int i) { return n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f; };
            ribbon(
                point, n,
                [&](int i) { return Mathf::Lerp(tr->startWidth, tr->endWidth, t(i)) * tr->widthMultiplier; },
                [&](int i) { return Color::Lerp(tr->startColor, tr->endColor, t(i)).ToRgba8(); });
            break;
        }
        case RendererKind::Particles: {
            const auto* pr = static_cast<const ParticleSystemRenderer*>(&r);
            const ParticleSystem* ps = e.particles;
            if (!ps)
                return;
            // Horizontal billboards lie in the world's ground plane whatever the camera does; the
            // others use the camera's axes.
            const bool horizontal = pr->renderMode == ParticleRenderMode::HorizontalBillboard;
            const Vector3 right = horizontal ? Vector3::Right() : camRight;
            const Vector3 up = horizontal ? Vector3::Forward() : camUp;
            const float scale = ps->GetTransform().LossyScale().x;
            for (int i = 0; i < ps->ParticleCount(); ++i) {
                const ParticleSystem::Particle& p = ps->ParticleAt(i);
                // Goes from 0 at birth to 1 at the end of life, which requires a lifetime other
                // than zero.
                const float life = p.age / p.lifetime;
                // This is half the edge length, as corners are placed on both sides of the centre.
                // Size 2, end multiplier 0, life 0.25 and scale 1 give 2 * 0.75 * 0.5 = 0.75. Only
                // the X scale of the transform counts.
                const float size = p.size * Mathf::Lerp(1.0f, ps->endSizeMultiplier, life) * scale * 0.5f;
                const Color c = p.color * Color::Lerp(Color::White(), ps->endColor, life);
                const uint32_t col = c.ToRgba8();
                const Vector3 pos = ps->WorldPosition(p);
                if (pr->renderMode == ParticleRenderMode::Stretch) {
                    // A streak along the particle's motion, facing the camera across it.
                    const Vector3 v = ps->simulationSpace == ParticleSimulationSpace::World
                                          ? p.velocity
                                          : ps->GetTransform().TransformDirection(p.velocity);
                    const float speed = v.Magnitude();
                    // A particle almost at rest has no direction to divide out, so its streak
                    // follows the camera's up.
                    const Vector3 along = speed > 1e-4f ? v / speed : camUp;
                    const Vector3 across = Vector3::Cross(along, camFwd).Normalized() * size;
                    // Size was halved above, so it is doubled back to a full length here. Size
                    // 0.5, length scale 2, speed 4 and velocity scale 0.1 give a half length of
                    // 0.5 * (2 + 0.4) = 1.2.
                    const Vector3 half = along * (0.5f * (size * 2 * pr->lengthScale + speed * pr->velocityScale));
                    quad(pos - half - across, pos - half + across, pos + half + across, pos + half - across,
                         {0, 0}, {1, 0}, {1, 1}, {0, 1}, col, col, -camFwd);
                    continue;
                }
                const float ang = p.rotation * Mathf::Deg2Rad;
                // Both axes turn together in the billboard's plane, so the quad stays square: at
                // 90 degrees right becomes up and up becomes minus right.
                const Vector3 rr = (right * std::cos(ang) + up * std::sin(ang)) * size;
                const Vector3 uu = (up * std::cos(ang) - right * std::sin(ang)) * size;
                quad(pos - rr - uu, pos + rr - uu, pos + rr + uu, pos - rr + uu, {0, 0}, {1, 0}, {1, 1},
                     {0, 1}, col, col, -camFwd);
            }
            break;
        }
        case RendererKind::Text:
            AppendTextMeshGeometry(r, dynamicVertices, dynamicIndices);
            break;
        case RendererKind::Mesh:
        case RendererKind::Other:
            break;
    }
}

void GlBackend::DrawOverlay(const DrawList2D& list, int width, int height, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, finalTarget.fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Culling was switched off directly, so the cache is corrected by hand; otherwise a later
    // SetCull(true) could think it was still on.
    state.cull = 0;
    SetBlend(1);
    glUseProgram(overlayProgram);
    state.program = overlayProgram;
    glUniform2f(overlayScreen, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(overlayVao);
    state.vao = overlayVao;
    overlayBatch.Build(list);
    const std::vector<uint32_t>& indices = overlayBatch.indices;
    // Stores grow to the largest list seen and are refilled in place.
    const size_t vbytes = list.vertices.size() * sizeof(Vertex2D), ibytes = indices.size() * 4;
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    if (vbytes > overlayVboCapacity) {
        overlayVboCapacity = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
    // The index buffer is reached through the overlay's vertex array, which stores that binding,
    // so the array must be bound before this point.
    if (ibytes > overlayIboCapacity) {
        overlayIboCapacity = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayIboCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    // TextureId may bind a texture in order to upload it, so the unit is chosen before the loop
    // starts.
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayDraw& cmd : overlayBatch.draws) {
        if (cmd.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<int>(cmd.clipRect.x), static_cast<int>(cmd.clipRect.y),
                      static_cast<int>(cmd.clipRect.width), static_cast<int>(cmd.clipRect.height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Mode 0 is a plain colour, 1 a full texture and 2 an alpha texture.
        glUniform1i(overlayMode, cmd.texture ? (cmd.alphaTexture ? 2 : 1) : 0);
        const uint32_t texture = TextureId(cmd.texture);
        if (state.texture != texture) {
            state.texture = texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        glDrawElements(GL_TRIANGLES, cmd.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * 4));
        if (dumpAbove >= 0)
            dumpText +=
                cmd.texture ? "  overlay textured " + cmd.texture->Name() + "\n" : "  overlay plain\n";
        ++stats.drawCalls;
        stats.triangles += cmd.indexCount / 3;
    }
    // A scissor left on would also limit later clears and blits.
    glDisable(GL_SCISSOR_TEST);
    SetBlend(0);
    glEnable(GL_DEPTH_TEST);
    // With no vertex array bound, a later index buffer binding cannot alter the overlay's.
    glBindVertexArray(0);
    state.vao = 0;
}

}  // namespace Engine
