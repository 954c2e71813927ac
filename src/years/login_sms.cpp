/*
 * Turns a log-in and password into one storable text and back with libsodium's secretbox. Both
 * directions get the key from klucz, which reads it from the file named by plik or creates it
 * there at first use. g_mutex guards the path that can be set from outside, and a second lock
 * inside klucz covers the reading and making of the key; klucz takes that one first and then calls
 * plik.
 */
#include "login_sms.h"

#include <libs/coredata/coredata.h>

#include "runtime/ini.h"
#include "runtime/text.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <sodium.h>

#include <cstring>
#include <mutex>

namespace years {
namespace {

// A stored value that begins with this is ours: nonce and box in base64.
const QString kZnacznik = QStringLiteral("SB1:");
const QString kSekcja = QStringLiteral("SMS");
const QString kKlucz = QStringLiteral("klucz");

// Guards g_plik. It is not recursive, so code that holds it must not call plik.
std::mutex g_mutex;
QString g_plik;

QString plik()
{
    std::lock_guard l(g_mutex);
    // A path set through ustawPlikKluczaSMS wins over the installation folders.
    if (!g_plik.isEmpty())
        return g_plik;
    QString folder = GGG::AUINSTANCE.get();
    if (folder.trimmed().isEmpty())
        folder = GGG::CUINSTANCE.get();
    if (folder.trimmed().isEmpty())
        return QString();   // no installation folder known: no key, and nothing is stored
    return rt::joinPath(folder, QStringLiteral("zodivar_klucze.ini"));
}

/** The installation's key, made on first use in a file only its owner may read. */
bool klucz(unsigned char (&key)[crypto_secretbox_KEYBYTES])
{
    static std::mutex creation;
    // Held from the read to the stored key, so that two threads cannot both find no key and
    // overwrite each other's.
    std::lock_guard l(creation);
    if (sodium_init() < 0)
        return false;
    const QString path = plik();
    if (path.isEmpty())
        return false;
    QByteArray stored = QByteArray::fromBase64(rt::ini::get(path, kSekcja, kKlucz, QString()).toLatin1());
    if (stored.size() != int(crypto_secretbox_KEYBYTES)) {
        if (QFileInfo(path).isFile() && !rt::ini::get(path, kSekcja, kKlucz, QString()).isEmpty())
            return false;   // a damaged key is never replaced: the stored log-ins would be lost
        unsigned char fresh[crypto_secretbox_KEYBYTES];
        crypto_secretbox_keygen(fresh);
        stored = QByteArray(reinterpret_cast<const char *>(fresh), sizeof fresh);
        sodium_memzero(fresh, sizeof fresh);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The file is created empty and narrowed to its owner before the key is written into it.
        if (!QFileInfo(path).exists()) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.close();
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool written = rt::ini::put(path, kSekcja, kKlucz, QString::fromLatin1(stored.toBase64()));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The key is read back before its first use: a value encrypted with a key that was not
        // stored could not be opened again.
        if (!written || rt::ini::get(path, kSekcja, kKlucz, QString()) != QString::fromLatin1(stored.toBase64()))
            return false;
    }
    memcpy(key, stored.constData(), sizeof key);
    sodium_memzero(stored.data(), size_t(stored.size()));
    return true;
}

} // namespace

QString plikKluczaSMS() { return plik(); }

void ustawPlikKluczaSMS(const QString &path)
{
    std::lock_guard l(g_mutex);
    g_plik = path;
}

QString chronionyLoginSMS(const QString &login, const QString &haslo)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!klucz(key))
        return QString();
    // Trailing blanks are dropped from the log-in but kept in the password.
    QByteArray plain = (rt::withoutTrailingBlanks(login) + QLatin1Char(':') + haslo).toUtf8();
    unsigned char nonce[crypto_secretbox_NONCEBYTES];
    // A new nonce for each call keeps nonces from repeating under one key, so saving the same
    // log-in twice gives different texts.
    randombytes_buf(nonce, sizeof nonce);
    QByteArray box(int(crypto_secretbox_MACBYTES) + plain.size(), '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(box.data()), reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), nonce, key);
    sodium_memzero(plain.data(), size_t(plain.size()));
    sodium_memzero(key, sizeof key);
    // The nonce goes in front because decryption needs it. A joined text of 7 bytes gives 24 + 16
    // + 7 = 47 bytes, 64 characters of base64 after the marker.
    const QByteArray all = QByteArray(reinterpret_cast<const char *>(nonce), sizeof nonce) + box;
    return kZnacznik + QString::fromLatin1(all.toBase64());
}

bool odczytajLoginSMS(const QString &stored, QString &login, QString &haslo)
{
    const QString value = stored.trimmed();
    if (value.isEmpty())
        return false;
    QByteArray plain;
    if (value.startsWith(kZnacznik)) {
        const QByteArray all = QByteArray::fromBase64(value.mid(kZnacznik.size()).toLatin1());
        // Below 24 + 16 = 40 bytes there is no room for nonce and authentication code, and the
        // size computed below would turn negative.
        if (all.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
            return false;
        unsigned char key[crypto_secretbox_KEYBYTES];
        if (!klucz(key))
            return false;
        plain.resize(all.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES));
        const auto *nonce = reinterpret_cast<const unsigned char *>(all.constData());
        // Fails when the value was altered or was encrypted with another key.
        const int failed = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                                      nonce + crypto_secretbox_NONCEBYTES,
                                                      quint64(all.size()) - crypto_secretbox_NONCEBYTES, nonce, key);
        sodium_memzero(key, sizeof key);
        if (failed != 0)
            return false;
    } else {
        // the older form: plain base64 of the joined text, replaced at the next save
        plain = QByteArray::fromBase64(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    }
    const QString text = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    // The first colon divides the text, so a password may contain colons: "a:b:c" gives "a" and
    // "b:c". A log-in may not.
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    // The outputs are written after the last check, so a false result leaves them unchanged;
    // longer texts are cut to 50 and 100 characters.
    login = text.left(colon).left(50);
    haslo = text.mid(colon + 1).left(100);
    return true;
}

} // namespace years
