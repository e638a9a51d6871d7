/*
 * Builds the settings panel from code: a backdrop, a header, three switch rows and the back
 * button. Each row is the same layout around a different toggle type, which is given its captions,
 * knob and colours here and handles the setting itself.
 */
#include "game/screens/settings_panel.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/entities/button.h"
#include "game/entities/ui/button_toggle.h"
#include "game/entities/ui/ui_layout.h"

namespace Tolvar::Application::Screens {

namespace {

// Toggle must offer textOn, textOff, action and the two colour sets, as Row fills them in. y is
// the row's offset from the panel's top edge, negative downwards.
template <class Toggle>
void Row(Engine::SceneObject& panel, const char* name, const char* caption, const char* icon, float y) {
    Engine::SceneObject& row = Ui::Element(panel, name, {0.5f, 1}, {0, y}, {760, 150});
    Ui::Picture(Ui::Element(row, "icon", {0, 0.5f}, {10, 0}, {110, 110}), icon, false);
    Ui::Label(Ui::Element(row, "name", {0, 0.5f}, {140, 0}, {330, 100}), caption, 62, Ui::Palette::ink)
        .alignment = Engine::TextAnchor::MiddleLeft;
    // The switch: a track with both captions and a knob that slides over one of them.
    Engine::SceneObject& track = Ui::Element(row, "toggle", {1, 0.5f}, {-10, 0}, {250, 120});
    Engine::Image& face = Ui::Picture(track, "ButtonGrey");
    // The track keeps its grey; the knob and the captions carry the state's colours.
    face.color = Engine::Color{0.93f, 0.94f, 0.97f, 1};
    Toggle& toggle = Ui::Attach<Toggle>(track);
    Ui::Pressable(toggle, face);
    // The captions sit 52 units to either side of the track's centre, and the 112-wide knob is
    // large enough to cover one 110-wide caption.
    Engine::SceneObject& on = Ui::Element(track, "on", {0.5f, 0.5f}, {-52, 2}, {110, 80});
    Ui::Label(on, "ON", 46);
    toggle.textOn = &Ui::Attach<::Tolvar::Entities::Node>(on);
    Engine::SceneObject& off = Ui::Element(track, "off", {0.5f, 0.5f}, {52, 2}, {110, 80});
    Ui::Label(off, "OFF", 46);
    toggle.textOff = &Ui::Attach<::Tolvar::Entities::Node>(off);
    // Created after the captions so that it is drawn over them. It is laid out at the centre; its
    // place left or right belongs to the toggle.
    Engine::SceneObject& knob = Ui::Element(track, "knob", {0.5f, 0.5f}, {0, 0}, {112, 112});
    Ui::Picture(knob, "RoundKnob", false);
    toggle.action = &Ui::Attach<::Tolvar::Entities::Node>(knob);
    // On: the knob (green) on the right, "ON" readable on the left; off: the reverse in grey.
    toggle.enabledColors = {Ui::Palette::toggleOn, Engine::Color{0, 0, 0, 0}, Ui::Palette::toggleOn};
    // Each set reads ON caption, OFF caption, knob. An alpha of 0 hides the caption that the knob
    // covers.
    toggle.disabledColors = {Engine::Color{0, 0, 0, 0}, Ui::Palette::toggleOff, Ui::Palette::toggleOff};
}

}  // namespace

Engine::SceneObject& BuildSettingsPanel(Engine::SceneObject& root, std::function<void()> back) {
    // The backdrop takes taps, so those beside the panel do not reach the screens underneath.
    Ui::Picture(Ui::Stretched(root, "dim"), "", false, Ui::Palette::dim).raycastTarget = true;
    Engine::SceneObject& panel = Ui::Element(root, "panel", {0.5f, 0.5f}, {0, 0}, {900, 900});
    Ui::Picture(panel, "Panel");
    Engine::SceneObject& header = Ui::Element(panel, "header", {0.5f, 1}, {0, 60}, {620, 150});
    Ui::Picture(header, "PanelHeader");
    Ui::ShadowLabel(header, "title", "SETTINGS", 78, {0.5f, 0.5f}, {0, 4}, {560, 120});
    // Rows are 150 high and placed 180 apart, which leaves a gap of 30; a fourth would go at -710.
    Row<Entities::ButtonToggleSound>(panel, "sound", "Sound", "RoundSoundOn", -170);
    Row<Entities::ButtonToggleMusic>(panel, "music", "Music", "RoundMusic", -350);
    Row<Entities::ButtonToggleVibration>(panel, "vibration", "Vibration", "RoundVibration", -530);
    Ui::MakeButton<::Tolvar::Entities::Button>(panel, "back", "ButtonGreen", "OK", {0.5f, 0}, {0, 60},
                                               {360, 150}, std::move(back));
    return panel;
}

}  // namespace Tolvar::Application::Screens
