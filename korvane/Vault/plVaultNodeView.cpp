/*
 * Turns a string field's text into a GUID, answering malformed text with a default GUID instead of
 * throwing.
 */
#include "Vault/plVaultNodeView.h"

#include "Debug/hsExceptions.h"
#include "Util/plString.h"

plServerGuid plVaultNodeView::GuidField(const plString& text)
{
    if (text.len() != 16)
        return plServerGuid();
    try {
        return plServerGuid::FromString(text);
    } catch (const hsException&) {
        return plServerGuid();
    }
}
