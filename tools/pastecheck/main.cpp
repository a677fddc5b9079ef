// Starts the main window as the program does, with the real services, then opens the editor on
// the file given as argument, as View Text would, and runs until it is ended. What a person would
// do next comes from outside, through the X server (tools/pastecheck/run).

#include "app/Form1.h"
#include "app/PopupPresenter.h"
#include "app/SystemServices.h"
#include "editor/TextEditor.h"
#include "settings/RegistryStore.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Panoptra"));
    if (argc < 2) {
        std::fputs("usage: panoptra-pastecheck <text file>\n", stderr);
        return 2;
    }
    const QString path = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));

    SystemServices system;
    RegistryStore store;
    MenuPopupPresenter popups;
    // A short splash: the check is about the editor.
    Form1 form(system.services(), store, popups, SplashTimings{50, 15, 2});
    form.Form_Load();
    form.show();
    form.editor().LoadTextFile(path, [](bool loaded) {
        if (!loaded) {
            std::fputs("panoptra-pastecheck: the editor did not load the file\n", stderr);
            QCoreApplication::exit(1);
        }
    });
    return app.exec();
}
