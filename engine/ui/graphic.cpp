/*
 * Takes a quad from its graphic's rectangle space to screen pixels, fades it by the groups' alpha
 * and appends it to the draw list with the context's clip.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"

namespace Engine {

void UiDrawContext::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color,
                            const Texture* texture, bool alphaTexture) const {
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i)
        screen[i] = static_cast<Vector2>(toScreen.MultiplyPoint3x4(Vector3(corners[i])));
    color.a *= alpha;
    list->AddQuad(screen, uvs, color.ToRgba8(), texture, alphaTexture, clip);
}

}  // namespace Engine
