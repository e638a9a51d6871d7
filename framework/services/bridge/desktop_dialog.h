#pragma once
// The desktop's modal dialog: a title, a message and one or two buttons on a panel over a
// dimmed screen that catches every tap. One dialog shows at a time; later ones wait their
// turn in the order asked. Tapping a button hides the dialog, then runs the answer with that
// button's index, then shows the next one. Built once on the desktop overlay and reused.
#include <functional>
#include <string>
#include <vector>

namespace Tolvar::Entities {
class Button;
}

namespace Tolvar::Desktop {

class Dialog {
public:
    using Answer = std::function<void(int button)>;

    // Nothing is shown (and the answer never runs) when there is no scene.
    static void Show(std::string title, std::string message, std::vector<std::string> buttons,
                     Answer answer = {});
    static bool IsShowing();
    static const std::string& ShowingTitle();
    static size_t Waiting();
    // The button of the showing dialog (nullptr when there is none), for a tap to find it.
    static Entities::Button* ButtonOf(int index);

    static void ResetForTests();
};

}  // namespace Tolvar::Desktop
