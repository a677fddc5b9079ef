/*
 * Puts Qt's message box, colour, text-input, file and print dialogs behind the Dialogs interface.
 * Each dialog is shown modally over the active window, and the result of exec() is mapped to an
 * answer, an optional value or a bool. The static builders messageBox() and fileDialog() make the
 * same dialogs that message(), openFileName() and saveFileName() show, so a caller can inspect one
 * before it is shown. The constructor points Qt's user-scope settings at a path that cannot hold
 * files, and this must happen before any dialog is made.
 */
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QSettings>

namespace {
// Exclamation maps to Qt's Warning icon, and None falls through to NoIcon.
QMessageBox::Icon toIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A cancelled dialog, or an accepted one with nothing selected, gives nothing; otherwise it gives
// the first selected path.
std::optional<QString> chosenFile(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// For example, folder "/home/a" and fileName "x.txt" give "/home/a/x.txt"; an empty name gives the
// folder alone, and an empty folder gives the name alone.
QString filePath(const FileDialogRequest &request)
{
    if (request.fileName.isEmpty())
        return request.folder;
    return request.folder.isEmpty() ? request.fileName : request.folder + QLatin1Char('/') + request.fileName;
}
} // namespace

QtDialogs::QtDialogs()
{
    // A folder that can never be made: /dev/null is a device. The toolkit's reads find nothing
    // there and its writes fail, quietly. Both formats, whichever the toolkit uses by default.
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

std::unique_ptr<QMessageBox> QtDialogs::messageBox(const MessageRequest &request, QWidget *parent)
{
    // YesNo gives Yes and No buttons; every other button choice gives a single Ok.
    auto box = std::make_unique<QMessageBox>(toIcon(request.icon), request.title, QString(),
                                             request.buttons == MessageButtons::YesNo
                                                 ? QMessageBox::Yes | QMessageBox::No
                                                 : QMessageBox::Ok,
                                             parent);
    // Messages name files and quote what the user typed: "<b>x</b>.txt" is a name, not markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    // A default button is set only when Yes or No is asked for; otherwise Qt chooses one.
    if (request.defaultButton == MessageAnswer::No)
        box->setDefaultButton(QMessageBox::No);
    else if (request.defaultButton == MessageAnswer::Yes)
        box->setDefaultButton(QMessageBox::Yes);
    return box;
}

MessageAnswer QtDialogs::message(const MessageRequest &request)
{
    const std::unique_ptr<QMessageBox> box = messageBox(request, QApplication::activeWindow());
    const int answer = box->exec();
    // An Ok box always answers Ok, whatever closed it; in a Yes/No box, anything but Yes,
    // including Escape, counts as No.
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor &initial)
{
    QColorDialog dialog(initial, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QString> QtDialogs::inputText(const QString &prompt, const QString &title, const QString &initial)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // The prompt is shown in the dialog's own labels, which would otherwise guess whether it is
    // markup; setting them to plain text shows it exactly as given.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::unique_ptr<QFileDialog> QtDialogs::fileDialog(const FileDialogRequest &request, QFileDialog::AcceptMode mode,
                                                   QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, filePath(request), request.filter);
    // Each file type shows its caption as it stands, without the patterns Qt would append.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(mode);
    // Only an open dialog that asks for fileMustExist limits the choice to existing files; a save
    // dialog always takes a name typed in.
    const bool existing = mode == QFileDialog::AcceptOpen && request.fileMustExist;
    dialog->setFileMode(existing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // With no filter named, Qt's default filter stays selected.
    if (!request.selectedFilter.isEmpty())
        dialog->selectNameFilter(request.selectedFilter);
    return dialog;
}

std::optional<QString> QtDialogs::openFileName(const FileDialogRequest &request)
{
    // The temporary unique_ptr lives until the end of the whole expression, so the dialog survives
    // the exec() in chosenFile and is destroyed afterwards.
    return chosenFile(*fileDialog(request, QFileDialog::AcceptOpen, QApplication::activeWindow()));
}

std::optional<QString> QtDialogs::saveFileName(const FileDialogRequest &request)
{
    return chosenFile(*fileDialog(request, QFileDialog::AcceptSave, QApplication::activeWindow()));
}

bool QtDialogs::printDialog(QPrinter &printer, const PrintDialogRequest &request)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Both options come from the request, so the caller decides whether "selection" and "print to
    // file" are offered.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.selectionChoice);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, request.printToFile);
    // True only when the dialog is accepted; whatever the user chose there stays in printer.
    return dialog.exec() == QDialog::Accepted;
}
