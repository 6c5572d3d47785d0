/*
 * Names the inherited folder editor's tab; everything else is the base's.
 */
#include "QVaultPlayerInfoList.h"

QString QVaultPlayerInfoList::editorTitle() const
{
    return tr("Player Info List");
}
