#ifndef KORVANENET_PNNETERROR_H
#define KORVANENET_PNNETERROR_H

#include "pnExport.h"

#include <cstdint>

/// Result code of KorvaneNet: 0 for success, negative while pending, the
/// server's own code otherwise. Servers may send codes outside the named ones.
typedef int32_t ENetError;

enum : int32_t {
    kNetPending = -1,
    kNetSuccess = 0,
    kNetErrInternalError,
    kNetErrTimeout,
    kNetErrBadServerData,
    kNetErrAgeNotFound,
    kNetErrConnectFailed,
    kNetErrDisconnected,
    kNetErrFileNotFound,
    kNetErrOldBuildId,
    kNetErrRemoteShutdown,
    kNetErrTimeoutOdbc,
    kNetErrAccountAlreadyExists,
    kNetErrPlayerAlreadyExists,
    kNetErrAccountNotFound,
    kNetErrPlayerNotFound,
    kNetErrInvalidParameter,
    kNetErrNameLookupFailed,
    kNetErrLoggedInElsewhere,
    kNetErrVaultNodeNotFound,
    kNetErrMaxPlayersOnAcct,
    kNetErrAuthenticationFailed,
    kNetErrStateObjectNotFound,
    kNetErrLoginDenied,
    kNetErrCircularReference,
    kNetErrAccountNotActivated,
    kNetErrKeyAlreadyUsed,
    kNetErrKeyNotFound,
    kNetErrActivationCodeNotFound,
    kNetErrPlayerNameInvalid,
    kNetErrNotSupported,
    kNetErrServiceForbidden,
    kNetErrAuthTokenTooOld,
    kNetErrMustUseGameTapClient,
    kNetErrTooManyFailedLogins,
    kNetErrGameTapConnectionFailed,
    kNetErrGTTooManyAuthOptions,
    kNetErrGTMissingParameter,
    kNetErrGTServerError,
    kNetErrAccountBanned,
    kNetErrKickedByCCR,
    kNetErrScoreWrongType,
    kNetErrScoreNotEnoughPoints,
    kNetErrScoreAlreadyExists,
    kNetErrScoreNoDataFound,
    kNetErrInviteNoMatchingPlayer,
    kNetErrInviteTooManyHoods,
    kNetErrNeedToPay,
    kNetErrServerBusy,
    kNumNetErrors
};

/// The text of a result code: "Pending" for any negative code, the code's own
/// text for 0 to 47, "Invalid error code" above.
PN_EXPORT const char* GetNetErrorString(int code);

#endif
