#include "desktop/CMainDlg.h"
#include "desktop/PageScheme.h"
#include "desktop/SingleInstance.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    // The web engine's sandbox cannot run as root; for root it has to be off.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    corvane::RegisterPageScheme();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardel Corvane"));
    QApplication::setDesktopFileName(QStringLiteral("vardel-corvane"));

    corvane::SingleInstance instance;
    if (!instance.Acquire()) {
        instance.NotifyRunning();
        return 0;
    }
    corvane::CMainDlg window;
    const corvane::StartUpResult started = window.Open();
    if (!started.proceed)
        return started.exitCode;
    QObject::connect(&instance, &corvane::SingleInstance::ShowRequested, &window, &corvane::CMainDlg::BringToFront);
    return application.exec();
}
