#include "picview/RealViewDesign.h"

#include <QStringList>

namespace RealViewDesign {

const QList<MenuEntry> &menuTable()
{
    static const QList<MenuEntry> table = {
        {"", "mnuFile", "File", ""},
        {"mnuFile", "mnuClip", "Copy to Clipboard", "Ctrl+C"},
        {"mnuFile", "mnuEnlarge", "Enlarge Picture", "Ctrl+E"},
        {"mnuFile", "mnuOpen", "Open New Picture", "Ctrl+O"},
        {"mnuFile", "mnuPrint", "Print", "Ctrl+P"},
        {"mnuFile", "mnuReduce", "Reduce Picture", "Ctrl+R"},
        {"mnuFile", "mnuSaveAs", "Save As", "Ctrl+S"},
        {"mnuFile", "mnuExit", "Exit", "Ctrl+X"},
    };
    return table;
}

QString openFilter()
{
    // The dialog shows the caption alone; the patterns after it are the ones it matches with.
    // The file system tells case apart, so each letter of an ending matches either case; the
    // JPEG name is ours.
    static const char *const endings[] = {"bmp", "cur", "gif", "ico", "jpg", "wmf", "jpeg"};
    QStringList patterns;
    for (const char *ending : endings) {
        QString pattern = QStringLiteral("*.");
        for (const QChar letter : QLatin1String(ending))
            pattern += QLatin1Char('[') + letter.toUpper() + letter + QLatin1Char(']');
        patterns << pattern;
    }
    return QStringLiteral("Pictures (*.Bmp;*.Cur;*.Gif;*.Ico;*.Jpg;*.Wmf) (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QString atMaximumMessage()
{
    return QStringLiteral("Magnification is at maximum");
}

QString clipboardRefusedMessage()
{
    return QStringLiteral("File format not recognized in Clipboard Viewer");
}

} // namespace RealViewDesign
