/*
 * Builds the common grid of the key dialogs and fills their page box. The rows follow the order of
 * the locations given, which lets selectValueRow turn a location's position into a row number.
 */
#include "KeyDialogSupport.h"

#include "ClassNames.h"
#include "ResManager/plPageInfo.h"
#include "ResManager/plResManager.h"
#include "StringConvert.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

QGridLayout* keyDialogGrid(QDialog* dialog, QComboBox* locationBox, QComboBox* typeBox,
    const QString& thirdLabel, QWidget* thirdField)
{
    QDialogButtonBox* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    // Being the dialog's own layout, it makes the dialog the parent of the boxes and the field
    // added to it.
    QGridLayout* layout = new QGridLayout(dialog);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    layout->addWidget(new QLabel(QDialog::tr("Location:"), dialog), 0, 0);
    layout->addWidget(locationBox, 0, 1);
    layout->addWidget(new QLabel(QDialog::tr("Type:"), dialog), 1, 0);
    layout->addWidget(typeBox, 1, 1);
    layout->addWidget(new QLabel(thirdLabel, dialog), 2, 0);
    layout->addWidget(thirdField, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return layout;
}

void fillPageBox(QComboBox* box, plResManager* mgr, const std::vector<plLocation>& locations)
{
    // Has to come before the icon is made, since its path is found only once the resources are
    // registered.
    initPagewrightResources();
    const QIcon pageIcon(QStringLiteral(":/img/page.png"));
    for (const plLocation& loc : locations) {
        plPageInfo* page = mgr->FindPage(loc);
        const QString text = page
            ? QStringLiteral("[%1] %2").arg(toQString(page->getAge()), toQString(page->getPage()))
            : QString();
        // Added even without a page, with empty text, so that later rows keep their places.
        box->addItem(pageIcon, text);
    }
}
