#pragma once
// Serializers of the skin family: the car's skin controller and the show car's upgrade effects.
// The skin controller's settings asset is loaded once, when the description is initialised: an
// empty path, a path naming no asset or an asset of another class is a DataError naming the
// description and the field.
#include <string>

#include "framework/serialization/base_serializer.h"
#include "game/serialization/skin_records.h"

namespace Tolvar::Application::Settings {
class CarSkinSettings;
}

namespace Tolvar::Application {

class CarSkinControllerSerializer : public RecordSerializer<CarSkinControllerRecord> {
public:
    void ReadJson(const nlohmann::json& values, const std::string& source) override {
        RecordSerializer::ReadJson(values, source);
        this->source = source;
    }
    void Load() override;
    void Unload() override { skinSettings = nullptr; }
    void Deserialize(Engine::Component& component) override;

    Settings::CarSkinSettings* skinSettings = nullptr;

private:
    std::string source;
};

class CarSkinParticleControllerSerializer : public RecordSerializer<CarSkinParticleControllerRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// The skin family's component kinds and the skin settings asset class.
void RegisterSkinKinds();

}  // namespace Tolvar::Application
