#pragma once

#include "platform/ui/Dialogs.h"

#include <QFileDialog>

#include <memory>

class QMessageBox;

// The toolkit's boxes and common dialogs. Qt's file dialog keeps its history, sidebar and view
// between runs in a settings file of its own (QtProject.conf in the user's configuration
// folder, shared by every Qt program of the user): read when a dialog is made, written when it
// goes. This program keeps no settings but its own, so while a QtDialogs is made the toolkit's
// settings of the user's scope point nowhere: the dialogs start from their defaults each run,
// and no other program's file is touched.
class QtDialogs : public Dialogs
{
public:
    QtDialogs();

    using Dialogs::message;
    MessageAnswer message(const MessageRequest &request) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &initial) override;
    std::optional<QString> openFileName(const FileDialogRequest &request) override;
    std::optional<QString> saveFileName(const FileDialogRequest &request) override;
    bool printDialog(QPrinter &printer, const PrintDialogRequest &request) override;

    // The box message() shows, built but not yet shown. Its text is plain text, whatever
    // characters it holds.
    static std::unique_ptr<QMessageBox> messageBox(const MessageRequest &request, QWidget *parent = nullptr);
    // The dialog openFileName() (AcceptOpen) or saveFileName() (AcceptSave) shows, built but not
    // yet shown. Its file types show their captions alone.
    static std::unique_ptr<QFileDialog> fileDialog(const FileDialogRequest &request, QFileDialog::AcceptMode mode,
                                                   QWidget *parent = nullptr);
};
