#pragma once
// Stored values of a presentation template (its editor settings), for the template format:
//   "values": {"orderInParent": 2, "showingAnimationTime": 0.3, "disableOnStart": true, ...}
// Each concrete presentation kind registers it under its own name.
#include <string>
#include <string_view>

#include "framework/presentations/presentation.h"
#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serializers_manager.h"

namespace Tolvar::Presentations {

class PresentationSerializer : public SerializerOf<PresentationSerializer> {
public:
    bool disableOnStart = true;
    bool disableAnalyticsEvents = false;
    bool shouldLockContentOnStartShowing = false;
    int32_t orderInParent = 0;
    float showingAnimationTime = 0.0f;
    float hidingAnimationTime = 0.0f;

    static constexpr auto Fields() {
        using S = PresentationSerializer;
        return std::tuple{MakeField("disableOnStart", &S::disableOnStart),
                          MakeField("disableAnalyticsEvents", &S::disableAnalyticsEvents),
                          MakeField("shouldLockContentOnStartShowing", &S::shouldLockContentOnStartShowing),
                          MakeField("orderInParent", &S::orderInParent),
                          MakeField("showingAnimationTime", &S::showingAnimationTime),
                          MakeField("hidingAnimationTime", &S::hidingAnimationTime)};
    }

    void Deserialize(Engine::Component& component) override {
        auto& p = dynamic_cast<Presentation&>(component);
        p.disableOnStart = disableOnStart;
        p.disableAnalyticsEvents = disableAnalyticsEvents;
        p.shouldLockContentOnStartShowing = shouldLockContentOnStartShowing;
        p.orderInParent = orderInParent;
        p.showingAnimationTime = showingAnimationTime;
        p.hidingAnimationTime = hidingAnimationTime;
    }

    // Makes the settings of presentation kind `kindName` ("Menu") readable from templates.
    static void RegisterFor(std::string_view kindName) {
        SerializersManager::Register<PresentationSerializer>(std::string(kindName) + "Serializer");
    }
};

}  // namespace Tolvar::Presentations
