/*
 * Checks that a block description holds a car and at least one wheel, both with stored values, and
 * that each wheel's collider path leads to an element with a wheel collider. CheckCarDescription
 * walks the elements once and throws a DataError at the first fault, so a bad wheel is reported
 * before a missing car. The data is only read.
 */
#include "game/serialization/car_description.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/physics/wheel_collider.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/json.h"
#include "framework/serialization/components_mask.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/entities/car/car.h"
#include "game/entities/car/car_cabriolet.h"
#include "game/entities/car/car_police.h"
#include "game/serialization/car_records.h"

namespace Tolvar::Application {

namespace {

// Matches the exact full name; a derived kind does not count as its base, which is why IsCar lists
// each car kind.
bool IsKindOf(const ComponentData& c, const std::type_info& type) {
    return c.fullComponentName == Engine::ComponentKinds::FullNameOf(type);
}

bool IsCar(const ComponentData& c) {
    return IsKindOf(c, typeid(Entities::Car)) || IsKindOf(c, typeid(Entities::CarCabriolet)) ||
           IsKindOf(c, typeid(Entities::CarPolice));
}

bool CarriesWheelCollider(const MaskElementData& element) {
    for (const ComponentData& c : element.componentsInfo)
        if (IsKindOf(c, typeid(Engine::WheelCollider)))
            return true;
    // A collider without stored values appears only in the element's mask, so the mask is searched
    // as well.
    for (const Engine::ComponentKind* kind : ComponentsMask(element.componentsMaskStr).GetContainedTypes())
        if (kind && kind->type == std::type_index(typeid(Engine::WheelCollider)))
            return true;
    return false;
}

// Returns the first element with exactly this path, or null; the element still belongs to `data`.
const MaskElementData* ElementAt(const SerializedBlockData& data, const std::vector<int32_t>& path) {
    for (const auto& element : data.maskElementsData)
        if (element->pathToRootTransform == path)
            return element.get();
    return nullptr;
}

// Element 2, component 1 and "collider" give
// maskElementsData[2].componentsInfo[1].serializedJson.collider; an empty member drops the last
// dot.
std::string FieldOf(size_t element, size_t component, std::string_view member) {
    return "maskElementsData[" + std::to_string(element) + "].componentsInfo[" + std::to_string(component) +
           "].serializedJson" + (member.empty() ? "" : "." + std::string(member));
}

}  // namespace

void CheckCarDescription(const SerializedBlockData& data) {
    const std::string file = data.Path().empty() ? data.Name() : data.Path();
    bool hasCar = false;
    int wheels = 0;
    for (size_t e = 0; e < data.maskElementsData.size(); ++e) {
        const MaskElementData& element = *data.maskElementsData[e];
        for (size_t c = 0; c < element.componentsInfo.size(); ++c) {
            const ComponentData& component = element.componentsInfo[c];
            hasCar = hasCar || IsCar(component);
            if (!IsKindOf(component, typeid(Entities::Wheel)))
                continue;
            ++wheels;
            // A fresh record for each wheel, so a field absent from its JSON cannot keep the
            // previous wheel's value.
            WheelRecord wheel;
            Json::Apply(Json::Parse(component.serializedJson, file), wheel, file, JsonMode::Lenient);
            const MaskElementData* target = ElementAt(data, wheel.collider.path);
            if (!target || !CarriesWheelCollider(*target))
                throw DataError(file, FieldOf(e, c, "collider"), "names no element with a wheel collider");
        }
    }
    // Can only be judged after the whole walk, since the car may sit on any element.
    if (!hasCar)
        throw DataError(file, "maskElementsData", "no element carries a Car with its values");
    if (wheels == 0)
        throw DataError(file, "maskElementsData", "no element carries a Wheel with its values");
}

}  // namespace Tolvar::Application
