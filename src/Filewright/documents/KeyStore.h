#ifndef FILEWRIGHT_KEYSTORE_H
#define FILEWRIGHT_KEYSTORE_H

#include <QString>

/// Where remembered secrets (the key of key-based encrypted files) are kept.
/// The standard store is the desktop's secret service; tests install one
/// that keeps its entries in memory. A secret never goes to the settings
/// file in plain text.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    /// Whether secrets can be kept at all (false: no secret service runs).
    virtual bool available() = 0;
    /// Reads a secret; false when it is not there or cannot be read.
    virtual bool read(const QString& name, QString* value) = 0;
    /// Stores a secret; false when it could not be kept.
    virtual bool write(const QString& name, const QString& value) = 0;

    /// The store in use (the desktop's secret service unless a test
    /// installed another).
    static KeyStore& current();
    /// Installs `store` (not owned); null restores the standard one.
    static void install(KeyStore* store);
};

/// The desktop's secret service, reached through QtKeychain. Each call
/// waits for the service's answer in a local event loop.
class SecretServiceKeyStore : public KeyStore {
public:
    explicit SecretServiceKeyStore(const QString& service)
        : fService(service)
    {
    }

    bool available() override;
    bool read(const QString& name, QString* value) override;
    bool write(const QString& name, const QString& value) override;

private:
    QString fService;
    int fAvailable = -1; // unknown until the first call
};

#endif
