#pragma once
// The factory's board over the door: a bar and a "{0} %" text showing the progress towards the
// next car. Set statically when created (the percent with its decimals); at the finish it waits
// a second, flashes and grows over a second to the new progress (the text counting in whole
// percents), or, with every car owned, simply counts as filled after two seconds. When both the
// board and the unloading are done (whichever comes later) FinishProgressFinishFilled is raised.
// The car stops twice at a finish with the rate prompt (under the prompt, then again when the
// finish comes back): a fill asked for while one runs or after it is done changes nothing, so the
// bar neither restarts from its old value nor hands over to the finish screen a second time.
#include <string>

#include "engine/render/material.h"
#include "game/entities/entity.h"

namespace Engine {
class MeshRenderer;
class TextMesh;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class FinishFactoryProgress : public Entity {
public:
    static constexpr const char* finalColorPropertyName = "_FinalColor";
    static constexpr float animationTime = 1.0f;
    static constexpr float animationDelay = 1.0f;
    static constexpr float maxProgressScaleX = 2.63f;
    static constexpr float maxProgressPositionX = 3.23f;
    static constexpr float minProgressPositionX = 0.6f;
    static constexpr float progressLength = 2.63f;
    static constexpr float fullProgressDelay = 2.0f;

    ::Tolvar::Entities::Node* progress = nullptr;
    Engine::TextMesh* textPercents = nullptr;
    Engine::MaterialPropertyBlock mpBlock;
    Engine::MeshRenderer* progressMeshRenderer = nullptr;
    float currentProgressSize = 0;
    bool isProgressFilled = false;
    bool isProgressFilling = false;

    // "{0} %": the percent as a float ("34.5 %", "34 %").
    static std::string FormatPercents(float percents);

    void OnCreate() override;
    void OnDestroy() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void SetProgress();
    virtual void ChangeProgress();
    virtual void SetProgressFull();
    virtual void OnCargoUnloadFinished();
    virtual void ProgressFilled();
    virtual void CheckProgressState();
    virtual void ChangeColor(float alpha);

private:
    void ShowProgress(float percents, bool whole);
};

}  // namespace Tolvar::Application::Entities
