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

namespace Tolvar::Application::Serialization {

template <class Derived, class TRecord>
class CarSerializerOf : public SerializerOf<Derived>, public TRecord {
public:
    static constexpr auto Fields() { return TRecord::Fields(); }

    void ReadJson(const nlohmann::json& values, const std::string& source) override {
        SerializerOf<Derived>::ReadJson(values, source);
        hasLaunch = values.contains("launch");
        this->source = source;
    }
    void Load() override;
    void Unload() override;

    const Settings::CarAudio* soundFile = nullptr;
    const Settings::CarSettings* settingsFile = nullptr;

protected:
    void WriteCar(Entities::Car& car) const;

    bool hasLaunch = false;
    std::string source;
};

class CarSerializer : public CarSerializerOf<CarSerializer, CarRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CarCabrioletSerializer : public CarSerializerOf<CarCabrioletSerializer, CarCabrioletRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CarPoliceSerializer : public CarSerializerOf<CarPoliceSerializer, CarPoliceRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class WheelSerializer : public SerializerOf<WheelSerializer>, public WheelRecord {
public:
    static constexpr auto Fields() { return WheelRecord::Fields(); }
    void Deserialize(Engine::Component& component) override;
};

class TeredTrailRendererSerializer : public SerializerOf<TeredTrailRendererSerializer>,
                                     public TeredTrailRendererRecord {
public:
    static constexpr auto Fields() { return TeredTrailRendererRecord::Fields(); }
    void Deserialize(Engine::Component& component) override;
};

class ShaftSerializer : public SerializerOf<ShaftSerializer>, public ShaftRecord {
public:
    static constexpr auto Fields() { return ShaftRecord::Fields(); }
    void Deserialize(Engine::Component& component) override;
};

// Registers the car family's kinds, their serializers and the car's data asset classes (once;
// safe to repeat).
void RegisterCars();

}  // namespace Tolvar::Application::Serialization
