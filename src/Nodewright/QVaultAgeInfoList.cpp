/*
 * Supplies the title; all other behaviour comes from the folder editor.
 */
#include "QVaultAgeInfoList.h"

QString QVaultAgeInfoList::editorTitle() const
{
    return tr("Age Info List");
}
