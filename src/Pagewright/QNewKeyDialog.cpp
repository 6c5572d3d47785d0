#include "QNewKeyDialog.h"

#include "ClassNames.h"
#include "ResManager/plPageInfo.h"
#include "ResManager/plResManager.h"
#include "StringConvert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

std::vector<short> newObjectTypes()
{
    static const short types[] = { 83, 18, 19, 17, 44, 21, 5, 36, 214, 22, 173, 303, 161, 186, 98,
        152, 185, 165, 189, 172, 177, 170, 282, 238, 281, 268, 187, 198, 171, 175, 290, 203, 6, 67,
        71, 70, 68, 142, 69, 240, 7, 4, 168, 193, 119, 252, 43, 213, 162, 0, 1, 211, 28, 72, 41, 61,
        243, 20, 141, 73, 150, 132 };
    return std::vector<short>(std::begin(types), std::end(types));
}

void fillPageBox(QComboBox* box, plResManager* mgr, const std::vector<plLocation>& locations)
{
    initPagewrightResources();
    const QIcon pageIcon(QStringLiteral(":/img/page.png"));
    for (const plLocation& loc : locations) {
        plPageInfo* page = mgr->FindPage(loc);
        const QString text = page
            ? QStringLiteral("[%1] %2").arg(toQString(page->getAge()), toQString(page->getPage()))
            : QString();
        box->addItem(pageIcon, text);
    }
}

QNewKeyDialog::QNewKeyDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("New Object..."));
    fLocationBox = new QComboBox(this);
    fTypeBox = new QComboBox(this);
    fName = new QLineEdit(this);
    QDialogButtonBox* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);

    QGridLayout* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    layout->addWidget(new QLabel(tr("Location:"), this), 0, 0);
    layout->addWidget(fLocationBox, 0, 1);
    layout->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    layout->addWidget(fTypeBox, 1, 1);
    layout->addWidget(new QLabel(tr("Name:"), this), 2, 0);
    layout->addWidget(fName, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void QNewKeyDialog::init(plResManager* mgr, plLocation loc, short type)
{
    fLocationBox->clear();
    fTypeBox->clear();
    fName->clear();
    fLocations = mgr->getLocations();
    fillPageBox(fLocationBox, mgr, fLocations);
    fTypes = newObjectTypes();
    for (short cls : fTypes)
        fTypeBox->addItem(classIcon(cls), classDisplayName(cls));
    if (loc.isValid()) {
        for (size_t i = 0; i < fLocations.size(); ++i) {
            if (fLocations[i] == loc)
                fLocationBox->setCurrentIndex(static_cast<int>(i));
        }
    }
    if (type >= 0) {
        for (size_t i = 0; i < fTypes.size(); ++i) {
            if (fTypes[i] == type)
                fTypeBox->setCurrentIndex(static_cast<int>(i));
        }
    }
}

plLocation QNewKeyDialog::location() const
{
    const int row = fLocationBox->currentIndex();
    return row >= 0 && row < static_cast<int>(fLocations.size())
        ? fLocations[static_cast<size_t>(row)]
        : plLocation();
}

short QNewKeyDialog::type() const
{
    const int row = fTypeBox->currentIndex();
    return row >= 0 && row < static_cast<int>(fTypes.size()) ? fTypes[static_cast<size_t>(row)]
                                                             : short(-1);
}

QString QNewKeyDialog::name() const
{
    return fName->text();
}
