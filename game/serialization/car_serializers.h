#pragma once
// Serializers of the car family (Car, CarCabriolet, CarPolice), the wheel, the skid-mark
// renderer and the shaft. Each reads its record (car_records.h) and writes it into the live
// component: the behaviour set, the class's own fields in record order (references resolved
// against the block root at that moment), then the node's flags.
//
// A car's two assets are loaded once, when the description is initialised (Load): an empty
// path, a path naming no asset or an asset of another class is a DataError naming the
// description and the field, and a settings asset with values that break the physics fails
// there too (its own file and field named), so a bad car never reaches play.
#include <string>

#include "framework/serialization/base_serializer.h"
#include "game/serialization/car_records.h"

namespace Tolvar::Application::Settings {
class CarAudio;
class CarSettings;
}  // namespace Tolvar::Application::Settings

namespace Tolvar::Application::Entities {
class Car;
}

namespace Tolvar::Application {

template <class TRecord>
class CarSerializerOf : public RecordSerializer<TRecord> {
public:
    void ReadJson(const nlohmann::json& values, const std::string& source) override {
        RecordSerializer<TRecord>::ReadJson(values, source);
        this->source = source;
    }
    void Load() override;
    void Unload() override;

    const Settings::CarAudio* soundFile = nullptr;
    const Settings::CarSettings* settingsFile = nullptr;

protected:
    void WriteCar(Entities::Car& car) const;

    std::string source;
};

class CarSerializer : public CarSerializerOf<CarRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CarCabrioletSerializer : public CarSerializerOf<CarCabrioletRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CarPoliceSerializer : public CarSerializerOf<CarPoliceRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class WheelSerializer : public RecordSerializer<WheelRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class TeredTrailRendererSerializer : public RecordSerializer<TeredTrailRendererRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class ShaftSerializer : public RecordSerializer<ShaftRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// The car family's component kinds that store nothing of their own, the classes the car's
// serializers need, and its data asset classes (the serializers join in game_serializers.cpp).
// Safe to call more than once.
void RegisterCarKinds();

}  // namespace Tolvar::Application
