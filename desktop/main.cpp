#include "desktop/CMainDlg.h"
#include "desktop/PageScheme.h"
#include "desktop/SingleInstance.h"
#include "store/AtomicFile.h"

#include <QApplication>

#include <malloc.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // One malloc arena for every thread. A thread of its own arena grows it a page at a time and starts on
    // fresh pages, so the grid window's worker took several times longer to load a large crawl result than
    // the user-interface thread; in the shared arena it reuses what earlier tables freed. Crawls run about
    // a tenth slower with it, far less than the grid gains.
    mallopt(M_ARENA_MAX, 1);
    // A save cut short by Ctrl-C, kill or a closed session takes its temporary file with it.
    corvane::RemoveTemporaryFilesOnSignals();
    // The web engine's sandbox cannot run as root; for root it has to be off.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    corvane::RegisterPageScheme();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardel Corvane"));
    QApplication::setDesktopFileName(QStringLiteral("vardel-corvane"));

    corvane::SingleInstance instance;
    if (!instance.Acquire())
        return corvane::HandOverToRunningInstance(instance);
    corvane::CMainDlg window;
    const corvane::StartUpResult started = window.Open();
    if (!started.proceed)
        return started.exitCode;
    QObject::connect(&instance, &corvane::SingleInstance::ShowRequested, &window, &corvane::CMainDlg::BringToFront);
    return application.exec();
}
