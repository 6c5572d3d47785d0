#ifndef KV_COMMON_DATADIRECTORY_H
#define KV_COMMON_DATADIRECTORY_H

#include <QString>

/// The per-user writable data folder (it holds the programs' log files).
/// It is not created here.
QString dataDirectory();

#endif
