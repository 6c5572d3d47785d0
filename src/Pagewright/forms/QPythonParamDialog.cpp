/*
 * Edits a copy of one Python parameter and never touches the caller's original. setParameter
 * spreads the value over the widgets, typeChanged shows the one editor that suits the selected
 * type, and parameter assembles a new value from them. The combo leaves out type 0, so its index
 * is one less than the value type throughout. Values the widgets cannot represent are remembered
 * beside them and put back when the result is built.
 */
#include "QPythonParamDialog.h"

#include "FormPattern.h"
#include "PagewrightMain.h"
#include "Prompts.h"
#include "QFindKeyDialog.h"
#include "QFloatEdit.h"
#include "QIntEdit.h"
#include "QLinkLabel.h"
#include "StringConvert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>

#include <climits>

// The position in this table is the value type, so entries must not be reordered or left out. Type
// 5, for example, is "Scene Object".
const QStringList pythonParamTypeNames = {
    QStringLiteral("(Invalid)"),
    QStringLiteral("Integer"),
    QStringLiteral("Float"),
    QStringLiteral("Boolean"),
    QStringLiteral("String"),
    QStringLiteral("Scene Object"),
    QStringLiteral("Scene Object List"),
    QStringLiteral("Activator"),
    QStringLiteral("Responder"),
    QStringLiteral("Dynamic Text"),
    QStringLiteral("GUI Dialog"),
    QStringLiteral("Exclude Region"),
    QStringLiteral("Animation"),
    QStringLiteral("Animation Name"),
    QStringLiteral("Behavior"),
    QStringLiteral("Material"),
    QStringLiteral("GUI Pop-Up Menu"),
    QStringLiteral("GUI Skin"),
    QStringLiteral("Water Component"),
    QStringLiteral("Swim Current Interface"),
    QStringLiteral("Cluster Component"),
    QStringLiteral("Material Animation"),
    QStringLiteral("Grass Shader Component"),
    QStringLiteral("Global SDL Variable"),
    QStringLiteral("Subtitle"),
    QStringLiteral("Blower Component"),
    QStringLiteral("None"),
};

namespace {

// The name can only be read through a key that exists, so an empty key gets a fixed text.
QString keyText(const plKey& key)
{
    return key.exists() ? toQString(key->getName()) : QStringLiteral("(Null)");
}

} // namespace

QPythonParamDialog::QPythonParamDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Python Parameter"));

    fTypeList = new QComboBox(this);
    fID = new QSpinBox(this);
    fID->setRange(0, INT_MAX);
    fObjKey = new QLinkLabel(QStringLiteral("(Null)"), this);
    fStrValue = new QLineEdit(this);
    fIntValue = new QIntEdit(this);
    fFloatValue = new QFloatEdit(this);
    fBoolValue = new QComboBox(this);
    fBoolValue->addItems({ QStringLiteral("false"), QStringLiteral("true") });
    fNullValue = new QLabel(QStringLiteral("(Null)"), this);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);

    // Only the null label is left visible, which matches the type selected at the end of this
    // constructor.
    fObjKey->hide();
    fStrValue->hide();
    fIntValue->hide();
    fFloatValue->hide();
    fBoolValue->hide();
    // Starts at 1 so that "(Invalid)" cannot be chosen. This is the source of the offset: type 1
    // sits at index 0 and type 26 at index 25.
    for (int type = 1; type < pythonParamTypeNames.size(); ++type)
        fTypeList->addItem(pythonParamTypeNames[type]);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    layout->addWidget(new QLabel(tr("ID:"), this), 0, 0);
    layout->addWidget(fID, 0, 1, 1, 2);
    layout->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    layout->addWidget(fTypeList, 1, 1, 1, 2);
    layout->addWidget(new QLabel(tr("Value:"), this), 2, 0);
    // The value editors all share row 2, which works because typeChanged shows one at a time. The
    // link takes a single column and leaves the rest to the spacer, while the other editors span
    // both.
    layout->addWidget(fObjKey, 2, 1);
    layout->addItem(
        new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), 2, 2);
    layout->addWidget(fStrValue, 2, 1, 1, 2);
    layout->addWidget(fIntValue, 2, 1, 1, 2);
    layout->addWidget(fFloatValue, 2, 1, 1, 2);
    layout->addWidget(fBoolValue, 2, 1, 1, 2);
    layout->addWidget(fNullValue, 2, 1, 1, 2);
    layout->addWidget(buttons, 3, 0, 1, 3);

    connect(fTypeList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QPythonParamDialog::typeChanged);
    connect(fObjKey, &QLinkLabel::activated, this, &QPythonParamDialog::selectKey);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Selected after the connection is made, so typeChanged runs once and the visible editor
    // agrees with the combo from the start.
    fTypeList->setCurrentIndex(plPythonParameter::kNone - 1);
}

// Hides every editor before showing one, so the previous type does not matter. The index is turned
// back into a value type by adding 1; with no selection, -1 becomes 0.
void QPythonParamDialog::typeChanged(int index)
{
    fObjKey->hide();
    fStrValue->hide();
    fIntValue->hide();
    fFloatValue->hide();
    fBoolValue->hide();
    fNullValue->hide();
    switch (plPythonParameter::GroupOf(uint32_t(index + 1))) {
    case plPythonParameter::kGroupNumber:
        if (index + 1 == plPythonParameter::kInt)
            fIntValue->show();
        else if (index + 1 == plPythonParameter::kFloat)
            fFloatValue->show();
        else
            fBoolValue->show();
        break;
    case plPythonParameter::kGroupText:
        fStrValue->show();
        break;
    default:
        // Only the None type shows the plain label here; the other types that reach this branch
        // refer to an object and get the key link.
        if (index + 1 == plPythonParameter::kNone)
            fNullValue->show();
        else
            fObjKey->show();
        break;
    }
}

void QPythonParamDialog::setParameter(const plPythonParameter& param)
{
    // The original ID, type and text are kept because parameter needs them when the widgets hold
    // only an approximation.
    fGivenID = param.fID;
    fGivenType = param.fValueType;
    fGivenText = param.fStrValue;
    // The spin box holds IDs up to 2^31 - 1; a larger one shows as 0.
    fShownID = param.fID <= uint32_t(INT_MAX) ? int(param.fID) : 0;
    fID->setValue(fShownID);
    // A type from 1 to kNone selects the entry one below it, so type 5 selects index 4. Any other
    // type clears the selection, and parameter takes that as the sign to return fGivenType.
    fTypeList->setCurrentIndex(param.fValueType >= 1 && param.fValueType <= plPythonParameter::kNone
            ? int(param.fValueType) - 1
            : -1);
    // Fills only the editor that belongs to the type; the cases must match those in parameter, or
    // a value would be loaded into one field and read from another.
    switch (param.fValueType) {
    case plPythonParameter::kInt:
        fIntValue->setValue(param.fIntValue);
        break;
    case plPythonParameter::kFloat:
        fFloatValue->setValue(param.fFloatValue);
        break;
    case plPythonParameter::kBoolean:
        fBoolValue->setCurrentIndex(param.fBoolValue ? 1 : 0);
        break;
    case plPythonParameter::kString:
    case plPythonParameter::kAnimationName:
    case plPythonParameter::kGlobalSDLVar:
    case plPythonParameter::kSubtitle:
        fStrValue->setText(toQString(param.fStrValue));
        break;
    case plPythonParameter::kNone:
        break;
    default:
        fKey = param.fObjKey;
        fObjKey->setText(keyText(fKey));
        break;
    }
}

// Builds a fresh parameter in which only the member for the chosen type is filled from the
// widgets. An ID of 3000000000, for example, is shown as 0 and comes back as 3000000000, but once
// the box is set to 7 the result is 7.
plPythonParameter QPythonParamDialog::parameter() const
{
    plPythonParameter param;
    param.fID = fID->text().toUInt(nullptr, 10);
    // An ID too large for the spin box is kept while the box is untouched.
    if (fGivenID > uint32_t(INT_MAX) && fID->value() == fShownID)
        param.fID = fGivenID;
    // A type without a name has no combo entry: it is kept with its key.
    param.fValueType
        = fTypeList->currentIndex() >= 0 ? uint32_t(fTypeList->currentIndex() + 1) : fGivenType;
    switch (param.fValueType) {
    case plPythonParameter::kInt:
        param.fIntValue = fIntValue->value();
        break;
    case plPythonParameter::kFloat:
        param.fFloatValue = fFloatValue->floatValue();
        break;
    case plPythonParameter::kBoolean:
        param.fBoolValue = fBoolValue->currentIndex() != 0;
        break;
    case plPythonParameter::kString:
    case plPythonParameter::kAnimationName:
    case plPythonParameter::kGlobalSDLVar:
    case plPythonParameter::kSubtitle:
        // Starts from the text originally given, so that writeText can compare it with the field
        // and leave it as it was when nothing changed.
        param.fStrValue = fGivenText;
        FormPattern::writeText(param.fStrValue, fStrValue->text());
        break;
    case plPythonParameter::kNone:
        break;
    default:
        param.fObjKey = fKey;
        break;
    }
    return param;
}

// Replaces only the dialog's own key, so the choice counts once the caller accepts the dialog and
// reads parameter. Cancelling the search leaves both the key and its link text as they were.
void QPythonParamDialog::selectKey()
{
    QFindKeyDialog dlg(this);
    dlg.init(resourceManager(), fKey);
    if (Prompts::exec(&dlg) == QDialog::Accepted) {
        fKey = dlg.selection();
        fObjKey->setText(keyText(fKey));
    }
}
