/*
 * Holds the widgets between loading and commit. The accessors hand out the live widgets, so a
 * value set through them reaches the sound buffer at the next commitEdits.
 */
#ifndef PAGEWRIGHT_QSOUNDBUFFER_H
#define PAGEWRIGHT_QSOUNDBUFFER_H

#include "QCreatable.h"

class QComboBox;
class QFlagGroup;
class QIntEdit;
class QLineEdit;
class QSpinBox;

/// The form of a sound buffer: its flags, WAV header and sound file name.
class QSoundBuffer : public QCreatable {
    Q_OBJECT

public:
    QSoundBuffer(plCreatable* pCre, QWidget* parent = nullptr);
    void commitEdits() override;

    QFlagGroup* flagGroup() const { return fFlags; }
    QComboBox* formatBox() const { return fFormat; }
    QSpinBox* channelsBox() const { return fChannels; }
    QIntEdit* sampleRateEdit() const { return fSampleRate; }
    QIntEdit* avgBytesEdit() const { return fAvgBytes; }
    QIntEdit* blockAlignEdit() const { return fBlockAlign; }
    QIntEdit* bitsEdit() const { return fBits; }
    QLineEdit* fileNameEdit() const { return fFileName; }

private:
    QFlagGroup* fFlags;
    QComboBox* fFormat;
    QSpinBox* fChannels;
    // The first two edit 32-bit header fields, the last two 16-bit ones, which is why their upper
    // limits differ.
    QIntEdit *fSampleRate, *fAvgBytes, *fBlockAlign, *fBits;
    QLineEdit* fFileName;
};

#endif
