#pragma once
// Application-level notifications (focus, pause, quit) and facts (data folder, quit request).
#include <string>
#include <vector>

namespace Engine {

class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
};

class Application {
public:
    static void AddListener(ApplicationListener& listener);
    static void RemoveListener(ApplicationListener& listener);

    // Raised by the platform layer.
    static void RaiseFocus(bool hasFocus);
    static void RaisePause(bool paused);
    static void RaiseQuit();

    // Asks the frame loop to stop after the current frame.
    static void Quit() { quitRequested = true; }
    static bool QuitRequested() { return quitRequested; }
    static void ClearQuitRequest() { quitRequested = false; }

    // Where the user's files live (the preference store among them).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static bool IsHeadless() { return headless; }
    static void SetHeadless(bool value) { headless = value; }

private:
    static std::vector<ApplicationListener*>& Listeners();
    static inline bool quitRequested = false;
    static inline bool headless = false;
};

}  // namespace Engine
