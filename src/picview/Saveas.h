#pragma once

#include "picview/RealView.h"
#include "platform/ui/DesignedWindow.h"
#include "platform/ui/SharedWindow.h"

#include <functional>

struct Services;

// "Panoptra Picture Saver": saves a copy of the viewer's picture under a typed name, either
// as a byte-for-byte copy of the shown file into a typed folder (offering to create it), or,
// ticked, as the picture in its own kind in the fixed temporary folder. Any use of the viewer
// loads it again when it was closed meanwhile.
//
// Okay goes in steps from the event loop, each once the events already waiting have run: its
// work after them, the copy into a folder it has just made, the dialog's close. Nothing runs
// inside a step, so a click that was waiting runs before it, never in the middle of it: Cancel
// or the close box gives Okay up, and a second Okay while one goes on does nothing.
class Saveas : public DesignedWindow
{
    Q_OBJECT

public:
    Saveas(Services &services, SharedWindow<RealView> &viewer);

    static const FormDesign &design();

    // "Okay": returns at once; okayEnded() tells when it is over.
    void Command1_Click() override;

Q_SIGNALS:
    // Okay has ended: the copy was made and the dialog closed, or a message was shown and the
    // dialog stays, or it was given up.
    void okayEnded();

private:
    // What Okay does once the events before it have run.
    void okay();
    // Runs step from the event loop once the events already waiting have run, unless Okay was
    // given up meanwhile.
    void goOnSoon(std::function<void()> step);
    void endOkay();
    // The ticked way: the picture, in its kind, into the fixed folder.
    void saveToFixedFolder(const QString &name);
    // The folder way, after the checks passed.
    void copyToFolder(const QString &name, const QString &folder);
    void OfferCreateFolder(const QString &name, const QString &folder);
    // Copies the shown file's bytes to target; false (and the message shown) when that failed.
    bool copyShownFile(const QString &target);
    // Writes bytes to target as a file of its own; false (and the message shown) for no bytes
    // or when the write failed.
    bool writeCopy(const QString &target, const std::optional<QByteArray> &bytes,
                   std::optional<qint64> modifiedNs = std::nullopt);
    void finish();

    Services &m_services;
    SharedWindow<RealView> &m_viewer;
    bool m_okayGoingOn = false;
};
