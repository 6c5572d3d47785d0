/*
 * Shows a sound buffer's flags, WAV header and file name, and stores them again on commit. The
 * constructor copies the values into widgets, and commitEdits takes them back in one pass,
 * narrowing them to the header's 16-bit and 32-bit fields. The ranges set on the edits and the
 * item order of the format box have to agree with those conversions.
 */
#include "QSoundBuffer.h"

#include "FormPattern.h"
#include "Objects/Audio/plSoundBuffer.h"
#include "QFlagGroup.h"
#include "QIntEdit.h"
#include "StringConvert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>

#include <climits>

QSoundBuffer::QSoundBuffer(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plSoundBuffer::kClassIndex, parent)
{
    plSoundBuffer* buffer = plSoundBuffer::Convert(fCreatable, true);
    const plWAVHeader& header = buffer->fHeader;

    fFlags = new QFlagGroup(tr("Flags"), this);
    // The number identifies the flag within the group, and the mask only sets the box's first
    // state, so both must mean the same flag. The numbers do not follow the layout: 4 stands in
    // the left column, 2 and 3 in the right.
    fFlags->addFlag(0, tr("External"), 0, 0, buffer->fFlags & plSoundBuffer::kIsExternal);
    fFlags->addFlag(
        1, tr("Always External"), 1, 0, buffer->fFlags & plSoundBuffer::kAlwaysExternal);
    fFlags->addFlag(
        4, tr("Stream Compressed"), 2, 0, buffer->fFlags & plSoundBuffer::kStreamCompressed);
    fFlags->addFlag(
        2, tr("Left Channel Only"), 0, 1, buffer->fFlags & plSoundBuffer::kOnlyLeftChannel);
    fFlags->addFlag(
        3, tr("Right Channel Only"), 1, 1, buffer->fFlags & plSoundBuffer::kOnlyRightChannel);

    auto* grpHeader = new QGroupBox(tr("Header"), this);
    auto* layHeader = new QGridLayout(grpHeader);
    layHeader->setVerticalSpacing(4);
    layHeader->setHorizontalSpacing(8);
    fFormat = new QComboBox(grpHeader);
    // The item index is the format tag itself, 0 for invalid and 1 for PCM, so a new item must
    // keep that match or commitEdits stores the wrong tag.
    fFormat->addItems({ tr("(Invalid)"), tr("PCM") });
    // A tag of neither kind shows no entry and is kept as it is.
    fFormat->setCurrentIndex(header.fFormatTag <= 1 ? int(header.fFormatTag) : -1);
    fChannels = new QSpinBox(grpHeader);
    // The range has to come before the value: a QSpinBox stops at 99 by default and would cut a
    // larger count down to that.
    fChannels->setRange(0, 65535);
    fChannels->setValue(header.fNumChannels);
    auto makeEdit = [grpHeader](int top, int value) {
        auto* edit = new QIntEdit(grpHeader);
        edit->setRange(0, top);
        edit->setValue(value);
        return edit;
    };
    // Stored rates past the edit's range are shown as they are.
    fSampleRate = makeEdit(INT_MAX, int(header.fNumSamplesPerSec));
    fAvgBytes = makeEdit(INT_MAX, int(header.fAvgBytesPerSec));
    fBlockAlign = makeEdit(65535, header.fBlockAlign);
    fBits = makeEdit(65535, header.fBitsPerSample);
    layHeader->addWidget(new QLabel(tr("Format:"), grpHeader), 0, 0);
    layHeader->addWidget(fFormat, 0, 1);
    layHeader->addWidget(new QLabel(tr("Bit Rate:"), grpHeader), 0, 3);
    layHeader->addWidget(fBits, 0, 4);
    layHeader->addWidget(new QLabel(tr("Channels:"), grpHeader), 1, 0);
    layHeader->addWidget(fChannels, 1, 1);
    layHeader->addWidget(new QLabel(tr("Block Align:"), grpHeader), 1, 3);
    layHeader->addWidget(fBlockAlign, 1, 4);
    layHeader->addWidget(new QLabel(tr("Sample Rate:"), grpHeader), 2, 0, 1, 3);
    layHeader->addWidget(fSampleRate, 2, 3, 1, 2);
    layHeader->addWidget(new QLabel(tr("Avg. Bytes/Second:"), grpHeader), 3, 0, 1, 3);
    layHeader->addWidget(fAvgBytes, 3, 3, 1, 2);
    // A gap 8 pixels wide in column 2 separates the left pair of columns from the right pair. The
    // layout takes ownership of the spacer.
    layHeader->addItem(new QSpacerItem(8, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 2, 2);

    fFileName = new QLineEdit(toQString(buffer->getFileName()), this);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fFlags, 0, 0, 1, 2);
    layout->addWidget(grpHeader, 1, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Filename:"), this), 2, 0);
    layout->addWidget(fFileName, 2, 1);
}

void QSoundBuffer::commitEdits()
{
    plSoundBuffer* buffer = plSoundBuffer::Convert(fCreatable, true);
    plWAVHeader& header = buffer->fHeader;
    // The stored word goes in and the result replaces it whole, so bits without a box survive only
    // as far as flagsWord carries them over.
    buffer->fFlags = fFlags->flagsWord(buffer->fFlags);
    // With a tag of 2 the box has index -1, this test fails and the tag stays 2.
    if (fFormat->currentIndex() >= 0)
        header.fFormatTag = uint16_t(fFormat->currentIndex());
    header.fBlockAlign = uint16_t(fBlockAlign->value());
    header.fNumChannels = uint16_t(fChannels->value());
    header.fBitsPerSample = uint16_t(fBits->value());
    header.fNumSamplesPerSec = uint32_t(fSampleRate->value());
    header.fAvgBytesPerSec = uint32_t(fAvgBytes->value());
    FormPattern::writeText(buffer->fFileName, fFileName->text());
}
