#pragma once

// A window that shows what builds make (the symbols of the program, its
// memory use, its call graph), told by the main window's build commands
// when a build has ended. The build commands find the observers by this
// type among the windows the main window registered, not by name.
class BuildObserver
{
public:
    virtual ~BuildObserver() = default;

    // A build ended with `result` (0 up to date, 1 complete, 2 failed, 3
    // terminated); `programBuilt` when it completed an executable project,
    // whose program the window may now show anew.
    virtual void buildFinished(int result, bool programBuilt) = 0;
};
