/*
 * Shows modal dialogs one at a time on the overlay and queues the rest. Dialog::Show presents a
 * request at once or puts it in the waiting list; a tap reaches Pressed, which hides the dialog,
 * calls its answer with the button index and presents the next request. The widgets are built once
 * for a scene and refilled for each dialog. A single State holds the view, the current request and
 * the queue.
 */
#include "framework/services/bridge/desktop_dialog.h"

#include <deque>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/entities/button.h"
#include "framework/services/bridge/desktop_overlay.h"

namespace Tolvar::Desktop {

using namespace Engine;

namespace {

constexpr int maxButtons = 2;

struct Request {
    std::string title, message;
    std::vector<std::string> buttons;
    Dialog::Answer answer;
};

// Plain pointers to objects in the scene's overlay; they are reused only while that scene is the
// current one.
struct View {
    Scene* scene = nullptr;
    SceneObject* root = nullptr;
    Text* title = nullptr;
    Text* message = nullptr;
    Entities::Button* buttons[maxButtons] = {};
    Text* captions[maxButtons] = {};
};

struct State {
    View view;
    std::deque<Request> waiting;
    bool showing = false;
    Request current;
};

State& S() {
    static State state;
    return state;
}

// Declared early because the calls form a ring: BuildView's buttons call Pressed, which calls
// Present, which calls BuildView.
void Pressed(int index);

View* BuildView() {
    View& v = S().view;
    if (v.root && v.scene == Scene::Current())
        return &v;
    // The old pointers belong to another scene, so they are forgotten before the overlay is asked
    // for and stay null if there is none.
    v = View{};
    SceneObject* layer = Overlay::Root();
    if (!layer)
        return nullptr;
    v.scene = Scene::Current();
    v.root = &Overlay::Stretched(*layer, "dialog");
    // The dimmer catches every tap outside the panel.
    Overlay::Picture(*v.root, "", false).color = Color{0.05f, 0.07f, 0.12f, 0.72f};
    v.root->GetComponent<Image>()->raycastTarget = true;
    SceneObject& panel = Overlay::Element(*v.root, "panel", {0.5f, 0.5f}, {0, 0}, {900, 720});
    Overlay::Picture(panel, "Panel", true);
    v.title = &Overlay::Label(Overlay::Element(panel, "title", {0.5f, 1}, {0, -50}, {820, 110}), 64);
    v.title->wrap = false;
    v.title->bestFit = true;
    v.title->maxSize = 64;
    v.message = &Overlay::Label(Overlay::Element(panel, "message", {0.5f, 0.5f}, {0, 40}, {800, 330}), 44);
    v.message->bestFit = true;
    v.message->maxSize = 44;
    static const char* names[maxButtons] = {"button0", "button1"};
    static const char* sprites[maxButtons] = {"ButtonGreen", "ButtonGrey"};
    for (int i = 0; i < maxButtons; ++i) {
        v.buttons[i] = &Overlay::MakeButton(panel, names[i], sprites[i], " ", {0.5f, 0}, {0, 60}, {360, 140},
                                            [i] { Pressed(i); });
        v.captions[i] = v.buttons[i]->Object().GetComponentInChildren<Text>(true);
    }
    return &v;
}

// Without an overlay the request is dropped with a warning: its answer is not called and showing
// stays as it was.
void Present(Request request) {
    View* v = BuildView();
    if (!v) {
        Log::Warning("dialog \"", request.title, "\": no scene to show it in");
        return;
    }
    S().current = std::move(request);
    S().showing = true;
    const Request& r = S().current;
    v->title->SetText(r.title);
    v->message->SetText(r.message);
    // Buttons beyond the second are not shown, so a request with three offers only indexes 0 and
    // 1.
    const int count = static_cast<int>(std::min<size_t>(r.buttons.size(), maxButtons));
    for (int i = 0; i < maxButtons; ++i) {
        const bool used = i < count;
        // The widgets are shared between dialogs, so the second button must be switched off or on
        // each time to match this request.
        v->buttons[i]->Object().SetActive(used);
        if (!used)
            continue;
        if (v->captions[i])
            v->captions[i]->SetText(r.buttons[static_cast<size_t>(i)]);
        // One button in the middle; two side by side.
        const float x = count == 1 ? 0.0f : (i == 0 ? -200.0f : 200.0f);
        // Two buttons 360 wide with positions 400 apart leave a gap of 40 between them.
        RectTransform::Of(v->buttons[i]->Object()).SetAnchoredPosition({x, 60});
    }
    // Last among the overlay's children, so it is drawn and hit in front of a card.
    v->root->GetTransform().SetAsLastSibling();
    v->root->SetActive(true);
}

// A tap that arrives when no dialog is showing is ignored, so one request is answered at most
// once.
void Pressed(int index) {
    State& s = S();
    if (!s.showing)
        return;
    // The request is moved out and the state cleared before the answer runs, because the answer
    // may call Dialog::Show, which overwrites current.
    Request done = std::move(s.current);
    s.current = Request{};
    s.showing = false;
    if (s.view.root)
        s.view.root->SetActive(false);
    if (done.answer)
        done.answer(index);
    // showing is tested again because the answer may have opened a dialog. If A is answered while
    // B waits, and A's answer shows C, then C appears at once and B stays queued until C is
    // answered.
    if (!s.showing && !s.waiting.empty()) {
        Request next = std::move(s.waiting.front());
        s.waiting.pop_front();
        Present(std::move(next));
    }
}

}  // namespace

// The answer receives the position of the pressed button in this list; an empty list becomes a
// single "OK", so there is a button to close the dialog with.
void Dialog::Show(std::string title, std::string message, std::vector<std::string> buttons, Answer answer) {
    if (buttons.empty())
        buttons.push_back("OK");
    Request request{std::move(title), std::move(message), std::move(buttons), std::move(answer)};
    if (S().showing) {
        S().waiting.push_back(std::move(request));
        return;
    }
    Present(std::move(request));
}

bool Dialog::IsShowing() {
    return S().showing;
}

// The reference follows the current request, so copy the title if it is needed after the dialog is
// answered.
const std::string& Dialog::ShowingTitle() {
    static const std::string none;
    return S().showing ? S().current.title : none;
}

// Counts only the queued requests, not the one on screen.
size_t Dialog::Waiting() {
    return S().waiting.size();
}

Entities::Button* Dialog::ButtonOf(int index) {
    if (!S().showing || index < 0 || index >= maxButtons)
        return nullptr;
    Entities::Button* b = S().view.buttons[index];
    // A button this dialog does not use is inactive and gives null, as ButtonOf(1) does for a
    // dialog with one button.
    return b && b->Object().ActiveSelf() ? b : nullptr;
}

// Forgets the current and waiting requests without calling their answers; the scene objects are
// not destroyed here.
void Dialog::ResetForTests() {
    S() = State{};
}

}  // namespace Tolvar::Desktop
