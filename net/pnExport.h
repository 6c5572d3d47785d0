#ifndef KORVANENET_PNEXPORT_H
#define KORVANENET_PNEXPORT_H

// KorvaneNet is built with hidden symbols; its interface is marked for export.
#define PN_EXPORT __attribute__((visibility("default")))

#endif
