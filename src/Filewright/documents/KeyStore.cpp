#include "KeyStore.h"

#include "Debug/plDebug.h"

#include <QEventLoop>
#include <qt5keychain/keychain.h>

namespace {
KeyStore* gInstalled = nullptr;

// Runs a keychain job to its end. The job never falls back to storing the
// secret in a plain settings file.
void runJob(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

// The service answered when it found the entry or said it has none; any
// other outcome (no service, no session bus, a refusal) means secrets cannot
// be kept here.
bool serviceAnswered(QKeychain::Error error)
{
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}
} // namespace

KeyStore& KeyStore::current()
{
    static SecretServiceKeyStore standard("Filewright");
    return gInstalled ? *gInstalled : standard;
}

void KeyStore::install(KeyStore* store)
{
    gInstalled = store;
}

bool SecretServiceKeyStore::available()
{
    if (fAvailable < 0) {
        // Probe with a read: "not found" still means the service answered.
        QKeychain::ReadPasswordJob job(fService);
        job.setKey("NtdKey");
        runJob(job);
        fAvailable = serviceAnswered(job.error()) ? 1 : 0;
        if (!fAvailable)
            plDebug::Warning("No secret store is running: the encryption key will not be "
                             "remembered");
    }
    return fAvailable == 1;
}

bool SecretServiceKeyStore::read(const QString& name, QString* value)
{
    if (!available())
        return false;
    QKeychain::ReadPasswordJob job(fService);
    job.setKey(name);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        return false;
    *value = job.textData();
    return true;
}

bool SecretServiceKeyStore::write(const QString& name, const QString& value)
{
    if (!available())
        return false;
    QKeychain::WritePasswordJob job(fService);
    job.setKey(name);
    job.setTextData(value);
    runJob(job);
    if (job.error() != QKeychain::NoError) {
        plDebug::Warning("The secret store did not keep %s: %s", name.toUtf8().constData(),
            job.errorString().toUtf8().constData());
        return false;
    }
    return true;
}
