/*
 * Shows a device-mode record in a form and writes the editable part back. The constructor builds
 * the widgets once; loadFile opens the file and readRecord parses it into fRecord and fills the
 * widgets from there. On saving, writeRecord copies the editable widgets over fRecord and then
 * writes it out. Between the two, the user's edits live in the widgets alone, while fRecord keeps
 * the values the form merely displays.
 */
#include "QPlasmaDevModeDat.h"

#include "Debug/plDebug.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "StringConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>

QString capabilityName(int bit)
{
    static const char* const names[] = { "None", "NoWindow", "Mipmap", "Perspective", "Hardware",
        "WBuffer", "CompressTextures", "HWTransform", "Dither", "FogLinear", "FogExp", "FogExp2",
        "FogRange", "LODWatch", "UNUSED", "DoesSmallTextures", "PixelFog", "BadYonStuff",
        "NoKindaSmallTexs", "CubicTextures", "CubicMap", "ZBias", "PixelShader", "NoAA",
        "DoubleFlush", "SingleFlush", "CantShadow", "CapsMaxUVWSrc2", "CantProj", "LimitedProj",
        "ShareDepth", "BadManaged", "NoAniso" };
    // The table has 33 entries, for bits 0 to 32: 32 gives "NoAniso" and 33 gives "UNKNOWN". The
    // constructor and readRecord loop over the same range, so a longer table means changing this
    // bound, the size of fCaps and both loops together.
    if (bit < 0 || bit > 32)
        return "UNKNOWN";
    return names[bit];
}

QString deviceTypeName(uint32_t type)
{
    switch (type) {
    case 1:
        return "Glide";
    case 2:
        return "Direct3D";
    case 3:
        return "OpenGL";
    case 4:
        return "Direct3D_TnL";
    default:
        return "UNKNOWN";
    }
}

QString recordFlagsText(uint32_t flags)
{
    if (flags == 0)
        return "None";
    QString text;
    if (flags & 0x1)
        text = "Discarded";
    if (flags & 0x2)
        text += text.isEmpty() ? "Invalid" : " | Invalid";
    // The hex form is used only when neither known bit is set: 4 gives "UNKNOWN: 0x4", while 5
    // gives just "Discarded" and 3 gives "Discarded | Invalid".
    if (text.isEmpty())
        text = "UNKNOWN: 0x" + QString::number(flags, 16).toUpper();
    return text;
}

QPlasmaDevModeDat::QPlasmaDevModeDat(QWidget* parent)
    : QPlasmaDocument(kDocDevMode, parent)
{
    auto* deviceGroup = new QGroupBox(tr("Device Record"), this);
    auto* deviceLayout = new QGridLayout(deviceGroup);
    // QT_TR_NOOP only marks the texts for the translation tools; tr() in the loop below does the
    // lookup. The position of a caption is its grid row, so the order must agree with values[] and
    // with the sliders placed in rows 14 and 15.
    const char* const captions[] = { QT_TR_NOOP("Record Version:"), QT_TR_NOOP("Flags:"),
        QT_TR_NOOP("Device Type:"), QT_TR_NOOP("Driver Description:"), QT_TR_NOOP("Driver Name:"),
        QT_TR_NOOP("Driver Version:"), QT_TR_NOOP("Device Description:"),
        QT_TR_NOOP("Layers At Once:"), QT_TR_NOOP("Memory Bytes:"), QT_TR_NOOP("ZBiasRating:"),
        QT_TR_NOOP("LODBiasRating:"), QT_TR_NOOP("FogExpApproxStart:"),
        QT_TR_NOOP("FogExp2ApproxStart:"), QT_TR_NOOP("FogEndBias:"), QT_TR_NOOP("AASetting:"),
        QT_TR_NOOP("MaxAnisotropicSamples:") };
    for (int row = 0; row < 16; ++row)
        deviceLayout->addWidget(new QLabel(tr(captions[row]), deviceGroup), row, 0);
    // Holds the addresses of the label fields, so that one loop can create the labels and store
    // them. Captions and fields pair up by index: row 8 is "Memory Bytes:" and fMemoryBytes. The
    // last two captions belong to sliders and have no entry here.
    QLabel** values[] = { &fRecordVersion, &fRecordFlags, &fDeviceType, &fDriverDesc, &fDriverName,
        &fDriverVersion, &fDeviceDesc, &fLayersAtOnce, &fMemoryBytes, &fZBiasRating,
        &fLODBiasRating, &fFogExpApproxStart, &fFogExp2ApproxStart, &fFogEndBias };
    for (int row = 0; row < 14; ++row) {
        *values[row] = new QLabel(deviceGroup);
        (*values[row])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Spans columns 1 and 2, because the slider rows need column 2 for the number beside the
        // slider.
        deviceLayout->addWidget(*values[row], row, 1, 1, 2);
    }
    fAASetting = new QSlider(Qt::Horizontal, deviceGroup);
    fAASetting->setRange(0, 3);
    fAASetting->setPageStep(1);
    // Starts with the slider's initial value, since valueChanged is not emitted when a load sets
    // the value the slider already has.
    auto* aaLabel = new QLabel("0", deviceGroup);
    fMaxAnisotropicSamples = new QSlider(Qt::Horizontal, deviceGroup);
    fMaxAnisotropicSamples->setRange(0, 16);
    fMaxAnisotropicSamples->setPageStep(2);
    auto* anisoLabel = new QLabel("0", deviceGroup);
    deviceLayout->addWidget(fAASetting, 14, 1);
    deviceLayout->addWidget(aaLabel, 14, 2);
    deviceLayout->addWidget(fMaxAnisotropicSamples, 15, 1);
    deviceLayout->addWidget(anisoLabel, 15, 2);
    connect(fAASetting, &QSlider::valueChanged, aaLabel, QOverload<int>::of(&QLabel::setNum));
    connect(fMaxAnisotropicSamples, &QSlider::valueChanged, anisoLabel,
        QOverload<int>::of(&QLabel::setNum));

    auto* capsGroup = new QGroupBox(tr("Capabilities"), deviceGroup);
    auto* capsLayout = new QGridLayout(capsGroup);
    for (int i = 0; i < 33; ++i) {
        fCaps[i] = new QCheckBox(capabilityName(i), capsGroup);
        // Capabilities are for display: writeRecord does not read these boxes.
        fCaps[i]->setEnabled(false);
        // Six boxes to a row: bit 20 lands in row 3, column 2, and the last row holds bits 30 to
        // 32.
        capsLayout->addWidget(fCaps[i], i / 6, i % 6);
    }
    deviceLayout->addWidget(capsGroup, 16, 0, 1, 3);

    auto* modeGroup = new QGroupBox(tr("Device Mode"), this);
    auto* modeLayout = new QGridLayout(modeGroup);
    const char* const modeCaptions[]
        = { QT_TR_NOOP("Flags:"), QT_TR_NOOP("Width:"), QT_TR_NOOP("Height:"), QT_TR_NOOP("Depth:"),
              QT_TR_NOOP("Windowed:"), QT_TR_NOOP("Can Render To Cubics:") };
    for (int row = 0; row < 6; ++row)
        modeLayout->addWidget(new QLabel(tr(modeCaptions[row]), modeGroup), row, 0);
    fModeFlags = new QLabel(modeGroup);
    fWidth = new QLineEdit(modeGroup);
    fHeight = new QLineEdit(modeGroup);
    fDepth = new QComboBox(modeGroup);
    fDepth->addItems(QStringList { "Low (16 bit)", "High (32 bit)" });
    fWindowed = new QCheckBox(modeGroup);
    fCanRenderToCubics = new QLabel(modeGroup);
    modeLayout->addWidget(fModeFlags, 0, 1);
    modeLayout->addWidget(fWidth, 1, 1);
    modeLayout->addWidget(fHeight, 2, 1);
    modeLayout->addWidget(fDepth, 3, 1);
    modeLayout->addWidget(fWindowed, 4, 1);
    modeLayout->addWidget(fCanRenderToCubics, 5, 1);
    // Windowed mode is stored as depth 0, so the depth list has no say while the box is checked.
    // The signal also fires when readRecord checks the box, which keeps the list's state right
    // after a load.
    connect(fWindowed, &QCheckBox::toggled, fDepth, &QWidget::setDisabled);

    auto* qualityGroup = new QGroupBox(tr("Texture Quality"), this);
    auto* qualityLayout = new QGridLayout(qualityGroup);
    fTextureQuality = new QSlider(Qt::Horizontal, qualityGroup);
    fTextureQuality->setRange(0, 100);
    auto* qualityLabel = new QLabel(qualityGroup);
    qualityLayout->addWidget(new QLabel(tr("Quality:"), qualityGroup), 0, 0);
    qualityLayout->addWidget(fTextureQuality, 0, 1);
    qualityLayout->addWidget(qualityLabel, 0, 2);
    connect(
        fTextureQuality, &QSlider::valueChanged, qualityLabel, QOverload<int>::of(&QLabel::setNum));

    auto* form = new QWidget(this);
    auto* formLayout = new QGridLayout(form);
    formLayout->setContentsMargins(4, 4, 4, 4);
    formLayout->addWidget(deviceGroup, 0, 0);
    formLayout->addWidget(modeGroup, 1, 0);
    formLayout->addWidget(qualityGroup, 2, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the form here, and the form's layout has already made the
    // three groups its children, although they were created with this widget as parent.
    scroll->setWidget(form);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(scroll, 0, 0);
}

// Parses the whole record before touching a widget, so a file that cannot be read leaves the form
// showing what it did before. Exceptions end here as a logged error and a false result.
bool QPlasmaDevModeDat::readRecord(hsStream* stream)
{
    try {
        fRecord.read(stream);
    } catch (const std::exception& error) {
        plDebug::Error("Error reading dev_mode.dat file %s: %s", fReadingPath.toUtf8().constData(),
            error.what());
        return false;
    }
    const hsG3DDeviceRecord& device = fRecord.getDevice();
    const hsG3DDeviceMode& mode = fRecord.getMode();
    fRecordVersion->setText(QString::number(device.fRecordVersion));
    fRecordFlags->setText(recordFlagsText(device.fFlags));
    fDeviceType->setText(deviceTypeName(device.fDeviceType));
    fDriverDesc->setText(toQString(device.fDriverDesc));
    fDriverName->setText(toQString(device.fDriverName));
    fDriverVersion->setText(toQString(device.fDriverVersion));
    fDeviceDesc->setText(toQString(device.fDeviceDesc));
    for (int i = 0; i < 33; ++i)
        fCaps[i]->setChecked(device.fCaps.get(size_t(i)));
    fLayersAtOnce->setText(QString::number(device.fLayersAtOnce));
    fMemoryBytes->setText(
        QString("%1 (%2 MB)").arg(device.fMemoryBytes).arg(device.fMemoryBytes / (1024 * 1024)));
    // Six significant digits are enough for display. The rounding does not reach the file, because
    // writeRecord takes these values from fRecord and not from the labels.
    fZBiasRating->setText(QString::number(device.fZBiasRating, 'g', 6));
    fLODBiasRating->setText(QString::number(device.fLODBiasRating, 'g', 6));
    fFogExpApproxStart->setText(QString::number(device.fFogExpApproxStart, 'g', 6));
    fFogExp2ApproxStart->setText(QString::number(device.fFogExp2ApproxStart, 'g', 6));
    fFogEndBias->setText(QString::number(device.fFogEndBias, 'g', 6));
    fAASetting->setValue(device.fAASetting);
    fMaxAnisotropicSamples->setValue(device.fMaxAnisotropicSamples);
    fModeFlags->setText(recordFlagsText(mode.fFlags));
    fWidth->setText(QString::number(mode.fWidth));
    fHeight->setText(QString::number(mode.fHeight));
    // Depth 32 selects the second entry and 16 the first. Depth 0 also selects the first, but then
    // the windowed box is checked and the list is disabled.
    fDepth->setCurrentIndex(mode.fDepth == 32 ? 1 : 0);
    if (mode.fDepth == 0)
        fWindowed->setChecked(true);
    fCanRenderToCubics->setText(mode.fCanRenderToCubics ? tr("Yes") : tr("No"));
    fTextureQuality->setValue(fRecord.getTextureQuality());
    return true;
}

// Changes copies of the loaded device and mode, so the fields without an editor go back with the
// values they were read with. A stream error leaves as an exception, which saveTo catches.
bool QPlasmaDevModeDat::writeRecord(hsStream* stream)
{
    hsG3DDeviceRecord device = fRecord.getDevice();
    // The casts lose nothing, as the sliders stop at 3, 16 and, for the texture quality below,
    // 100.
    device.fAASetting = uint8_t(fAASetting->value());
    device.fMaxAnisotropicSamples = uint8_t(fMaxAnisotropicSamples->value());
    hsG3DDeviceMode mode = fRecord.getMode();
    mode.fWidth = fWidth->text().toUInt();
    mode.fHeight = fHeight->text().toUInt();
    // The reverse of readRecord: a checked box gives 0 whatever the list shows; otherwise index 1
    // gives 32 and index 0 gives 16.
    mode.fDepth = fWindowed->isChecked() ? 0 : (fDepth->currentIndex() == 1 ? 32 : 16);
    fRecord.setDevice(device);
    fRecord.setMode(mode);
    fRecord.setTextureQuality(uint16_t(fTextureQuality->value()));
    fRecord.write(stream);
    return true;
}

bool QPlasmaDevModeDat::loadFile(const QString& filename)
{
    hsFileStream file(PlasmaVer::pvUnknown);
    if (!file.open(toPlString(filename), fmRead))
        return false;
    // Set before readRecord, which receives just a stream but names the file in its error message.
    fReadingPath = filename;
    const bool read = readRecord(&file);
    file.close();
    if (!read)
        return false;

    // Connected after filling, so only the user's changes make it dirty.
    connect(fAASetting, &QSlider::valueChanged, this, &QPlasmaDocument::makeDirty,
        Qt::UniqueConnection);
    // UniqueConnection keeps a second load into the same document from connecting the signals
    // twice.
    connect(fMaxAnisotropicSamples, &QSlider::valueChanged, this, &QPlasmaDocument::makeDirty,
        Qt::UniqueConnection);
    // textEdited reports typing but not setText, so filling the field does not count as a change.
    connect(
        fWidth, &QLineEdit::textEdited, this, &QPlasmaDocument::makeDirty, Qt::UniqueConnection);
    connect(
        fHeight, &QLineEdit::textEdited, this, &QPlasmaDocument::makeDirty, Qt::UniqueConnection);
    connect(fDepth, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QPlasmaDocument::makeDirty, Qt::UniqueConnection);
    connect(fWindowed, &QCheckBox::stateChanged, this, &QPlasmaDocument::makeDirty,
        Qt::UniqueConnection);
    connect(fTextureQuality, &QSlider::valueChanged, this, &QPlasmaDocument::makeDirty,
        Qt::UniqueConnection);
    // Has to come last: on a reload the connections already exist, so filling the widgets can mark
    // the document dirty, and the base class clears that again.
    return QPlasmaDocument::loadFile(filename);
}

bool QPlasmaDevModeDat::saveTo(const QString& filename)
{
    // The old file is replaced only once the new one is complete.
    bool written = false;
    try {
        hsSafeFileWriter out(toPlString(filename));
        out.setSyncOnCommit(true);
        written = writeRecord(out.stream());
        if (written)
            out.commit();
    } catch (const std::exception& error) {
        plDebug::Error(
            "Error writing dev_mode.dat file %s: %s", filename.toUtf8().constData(), error.what());
        // written is already true when commit runs, so an exception from there must reset it.
        written = false;
    }
    if (!written)
        return false;
    // Reached only after a commit: the base class takes over the new name and marks the document
    // clean. After a failure it keeps its old name and stays dirty.
    return QPlasmaDocument::saveTo(filename);
}
