#pragma once
// The once-flag behind every static manager's Initialize(): the body runs at the first call,
// whether that is the manager's turn in the start-up sequence or an earlier use by other code.
// The flag is set before the body runs, so a manager reached again during its own
// initialisation (through a cycle) is not initialised twice.
namespace Tolvar {

class InitOnce {
public:
    template <class F>
    bool Run(F&& body) {
        if (done) return false;
        done = true;
        body();
        return true;
    }
    bool Done() const { return done; }

private:
    bool done = false;
};

}  // namespace Tolvar
