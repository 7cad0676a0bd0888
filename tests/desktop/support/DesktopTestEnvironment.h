// What every desktop test stands on: the pictures and language files of the source tree's res/, the
// language texts loaded, and a temporary workspace with its config.ini path. Create it after the
// QApplication (QTEST_MAIN does that first).
#pragma once

#include "store/StartUp.h"
#include "support/TempFolder.h"

#include <string_view>

namespace corvane::test {

class DesktopTestEnvironment {
public:
    explicit DesktopTestEnvironment(std::u16string_view languageFile = u"english.lang");

    const TempFolder& Workspace() const { return workspace_; }
    ApplicationState& Application() { return application_; }

private:
    TempFolder workspace_;
    ApplicationState application_;
};

// Lets queued events and timers run for `ms` milliseconds.
void ProcessEventsFor(int ms);

}  // namespace corvane::test
