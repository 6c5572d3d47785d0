#ifndef PAGEWRIGHT_QWIN32SOUND_H
#define PAGEWRIGHT_QWIN32SOUND_H

#include "QCreatable.h"

class QComboBox;
class QCreatableLink;

/// The form of a Windows sound: its channel, and a link to the common
/// sound properties.
class QWin32Sound : public QCreatable {
    Q_OBJECT

public:
    QWin32Sound(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QCreatableLink* soundLink() const { return fSoundLink; }
    QComboBox* channelBox() const { return fChannel; }

private:
    QCreatableLink* fSoundLink;
    QComboBox* fChannel;
};

#endif
