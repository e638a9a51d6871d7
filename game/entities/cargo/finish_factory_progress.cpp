/*
 * Shows the skin progress kept by FactoryManager as a scaled bar with a percent text, and raises
 * FinishProgressFinishFilled when the fill and the cargo unloading are both done. Creation places
 * the bar at once; a later ChangeProgress animates it from currentProgressSize to the value read
 * at that moment. ProgressFilled and OnCargoUnloadFinished each test the other's condition, so the
 * order in which the two finish does not matter.
 */
#include "game/entities/cargo/finish_factory_progress.h"

#include <cmath>
#include <cstdio>

#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/factory_manager.h"

namespace Tolvar::Application::Entities {

using Managers::FactoryManager;

// %g drops trailing zeros, so 34.0 gives "34 %" and 34.5 gives "34.5 %".
std::string FinishFactoryProgress::FormatPercents(float percents) {
    char text[32];
    std::snprintf(text, sizeof text, "%g %%", static_cast<double>(percents));
    return text;
}

void FinishFactoryProgress::OnCreate() {
    Entity::OnCreate();
    isProgressFilled = false;
    isProgressFilling = false;
    progressMeshRenderer = nullptr;
    if (progress) {
        progressMeshRenderer = progress->GetComponent<Engine::MeshRenderer>();
        if (!progressMeshRenderer)
            progressMeshRenderer = progress->Object().GetComponentInChildren<Engine::MeshRenderer>(true);
    }
    FactoryManager::InitializeProgress(this);
    // Has to follow the renderer lookup, because ChangeColor returns early without one.
    ChangeColor(0);
    if (!FactoryManager::IsAllSkinsUnlocked())
        SetProgress();
}

void FinishFactoryProgress::OnDestroy() {
    Entity::OnDestroy();
    // Cleared only while it still points here, so another board that has registered since keeps
    // its place.
    if (FactoryManager::progress == this)
        FactoryManager::progress = nullptr;
}

void FinishFactoryProgress::Subscribe() {
    Entity::Subscribe();
    Events::CargoUnloadFinished += {this, &FinishFactoryProgress::OnCargoUnloadFinished};
}

void FinishFactoryProgress::Unsubscribe() {
    Entity::Unsubscribe();
    Events::CargoUnloadFinished -= {this, &FinishFactoryProgress::OnCargoUnloadFinished};
}

void FinishFactoryProgress::CheckProgressState() {
    if (!progress)
        return;
    if (FactoryManager::GetSkinProgress() != 0)
        progress->Activate();
    else
        progress->Deactivate();
}

void FinishFactoryProgress::ShowProgress(float percents, bool whole) {
    if (progress) {
        // The bar is moved as far as it is stretched: 50 percent gives scale 1.315 and x 1.915,
        // 100 percent gives 2.63 and 3.23.
        const float scaleX = percents / 100.0f * progressLength;
        progress->SetScaleX(scaleX);
        const Engine::Vector3 p = progress->GetLocalPosition();
        progress->SetLocalPosition({scaleX + minProgressPositionX, p.y, p.z});
    }
    if (textPercents)
        textPercents->text = FormatPercents(whole ? std::trunc(percents) : percents);
}

void FinishFactoryProgress::SetProgress() {
    CheckProgressState();
    const float p = FactoryManager::GetSkinProgress();
    ShowProgress(p, false);
    currentProgressSize = p;
}

// Builds three sequences, each closed by its own Sequence() and opening with the same delay, so
// the bar's visibility, the flash and the growth start together.
void FinishFactoryProgress::ChangeProgress() {
    if (isProgressFilling || isProgressFilled)
        return;
    isProgressFilling = true;
    Delay(animationDelay, [this] { CheckProgressState(); });
    Sequence();
    Delay(animationDelay, [this] { ChangeColor(1); });
    Value(animationTime, 1, 0, [this](float v) { ChangeColor(v); });
    Sequence();
    // Both ends are fixed here, before the delay, so a progress change during the animation does
    // not alter it.
    const float from = currentProgressSize, to = FactoryManager::GetSkinProgress();
    Delay(animationDelay);
    Value(animationTime, from, to, [this](float v) { ShowProgress(v, true); });
    Finish([this, to] {
        ChangeColor(0);
        ProgressFilled();
        currentProgressSize = to;
    });
    Sequence();
}

// Leaves the bar and text alone and only runs the delay, under the same flags as ChangeProgress.
void FinishFactoryProgress::SetProgressFull() {
    if (isProgressFilling || isProgressFilled)
        return;
    isProgressFilling = true;
    Delay(fullProgressDelay, [this] { ProgressFilled(); });
    Sequence();
}

// The flags change before the event goes out, so a handler that asks for another fill is turned
// away.
void FinishFactoryProgress::ProgressFilled() {
    isProgressFilling = false;
    isProgressFilled = true;
    if (Managers::CargoManager::isCargoUnloaded)
        Events::FinishProgressFinishFilled.Call();
}

void FinishFactoryProgress::OnCargoUnloadFinished() {
    if (isProgressFilled)
        Events::FinishProgressFinishFilled.Call();
}

void FinishFactoryProgress::ChangeColor(float alpha) {
    if (!progressMeshRenderer)
        return;
    mpBlock.SetColor(finalColorPropertyName, Engine::Color(1, 1, 1, alpha));
    progressMeshRenderer->SetPropertyBlock(mpBlock);
}

}  // namespace Tolvar::Application::Entities
