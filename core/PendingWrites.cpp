/*
 * Keeps one unconfirmed write per kind, both in memory and as a JSON file, so that a later start
 * still knows of it. When a connection opens on the window system's thread, DatabaseAnswered
 * queues a settle of every kept write for a moment when no modal dialog is open. Each look-up
 * checks whether the write's row exists. A told outcome forgets the write, shows a box and tells
 * the listeners registered with OnSettled. A look-up found Held delays the next unasked one by
 * RetryMilliseconds.
 */
#include "PendingWrites.h"

#include "Prompter.h"
#include "StationRow.h"

#include "Profile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <map>
#include <vector>

namespace {

// Keyed by kind: keeping a write replaces the one of that kind kept before.
std::map<QString, PendingWrite> kept;

struct Listener {
    // Once the object is destroyed its listener is skipped, and it is dropped at the next
    // OnSettled.
    QPointer<QObject> context;
    std::function<void(const PendingWrite&, bool)> heard;
};
std::vector<Listener> listeners;

// True from queuing a settle until it runs; while the run waits for a dialog, no second one is
// queued.
bool scheduled = false;
// True while a settle runs: its own look-ups open connections and call DatabaseAnswered, which
// must not queue another.
bool settling = false;
// A write still held by the lost connection's transaction is looked up again unasked once the server
// has ended that (it ends a transaction left idle within seconds), not at every statement meanwhile.
constexpr int RetryMilliseconds = 5000;
// Invalid until the first Held outcome; restarted at each one.
QElapsedTimer sinceHeld;

QString fileOf(const QString& kind) { return PendingWrites::Folder() + "/" + kind + ".json"; }

QJsonObject toJson(const PendingWrite& w)
{
    return {{"kind", w.kind},
            {"what", w.what},
            {"request", w.request},
            {"table", w.row.table},
            {"condition", w.row.condition},
            {"turn", w.turn == LookUpTurn::Station ? "station" : "row"},
            {"verb", w.words.verb},
            {"done", w.words.done},
            {"button", w.words.button},
            {"station", w.station},
            {"pressed", w.pressed.toString(Qt::ISODate)}};
}

std::optional<PendingWrite> fromJson(const QJsonObject& o)
{
    PendingWrite w{o["kind"].toString(),
                   o["what"].toString(),
                   o["request"].toString(),
                   {o["table"].toString(), o["condition"].toString()},
                   o["turn"].toString() == "row" ? LookUpTurn::Row : LookUpTurn::Station,
                   {o["verb"].toString(), o["done"].toString(), o["button"].toString()},
                   o["station"].toInt(),
                   QDateTime::fromString(o["pressed"].toString(), Qt::ISODate)};
    // A file that names no kind, row or station could not be looked up, so it is skipped at load.
    if (w.kind.isEmpty() || w.row.table.isEmpty() || w.row.condition.isEmpty() || w.station <= 0)
        return std::nullopt;
    return w;
}

QString at(const PendingWrite& w) { return " at " + w.pressed.toString("hh:mm 'on' d MMM"); }

QString lostWhile(const PendingWrite& w, bool earlier)
{
    return "The connection to the database was lost" + (earlier ? at(w) : QString()) + " while " + w.what +
           " was being " + w.words.done;
}

void settleWhenIdle()
{
    // A dialog that waits for an answer belongs to a press under way, which looks up what it needs
    // itself; a box over it would also change what the press finds.
    if (QApplication::activeModalWidget()) {
        // Polls every 100 ms until the dialog closes.
        QTimer::singleShot(100, qApp, settleWhenIdle);
        return;
    }
    scheduled = false;
    settling = true;
    // The kinds are copied first because Settle forgets writes while the loop runs; Of then skips
    // any kind gone by its turn.
    std::vector<QString> kinds;
    for (const auto& [kind, write] : kept)
        kinds.push_back(kind);
    for (const QString& kind : kinds)
        if (PendingWrites::Of(kind))
            PendingWrites::Settle(kind, false);
    settling = false;
}

} // namespace

namespace PendingWrites {

QString Folder() { return Profile::WindowsDirectory() + "/pallowin-pending"; }

void Load()
{
    kept.clear();
    // Files that cannot be read or hold no valid write are skipped and stay on disk.
    for (const QString& name : QDir(Folder()).entryList({"*.json"}, QDir::Files)) {
        QFile file(Folder() + "/" + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const auto write = fromJson(QJsonDocument::fromJson(file.readAll()).object()))
            kept[write->kind] = *write;
    }
}

QString Keep(const PendingWrite& write)
{
    kept[write.kind] = write;
    QDir().mkpath(Folder());
    // QSaveFile replaces the old file only on commit, so a failed write leaves it whole. The write
    // stays kept in memory either way; the error text goes to UnkeptText.
    QSaveFile file(fileOf(write.kind));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(toJson(write)).toJson()) < 0 || !file.commit())
        return file.errorString();
    return {};
}

std::optional<PendingWrite> Of(const QString& kind)
{
    const auto found = kept.find(kind);
    return found == kept.end() ? std::nullopt : std::optional(found->second);
}

void Forget(const QString& kind, const QString& request)
{
    const auto found = kept.find(kind);
    // A newer write of the same kind, kept under another request, is not forgotten.
    if (found == kept.end() || found->second.request != request)
        return;
    kept.erase(found);
    QFile::remove(fileOf(kind));
}

Db::Written LookUp(const QString& kind, const std::function<void(Connection&, const WrittenRow&)>& whenWritten)
{
    const PendingWrite w = kept.at(kind);
    const Db::Written outcome = Db::FindOut([&](Connection& db) {
        // Taking the station's row first, or reading the row FOR UPDATE, makes the look-up wait
        // for a write still running rather than read past it.
        if (w.turn == LookUpTurn::Station)
            db.Query(StationRowLock("sys_counter", w.station));
        const bool found = !db.Query("SELECT 1 FROM " + w.row.table + " WHERE " + w.row.condition + " LIMIT 1" +
                                     (w.turn == LookUpTurn::Row ? " FOR UPDATE" : ""))
                                .EOF_();
        // Runs inside the same transaction, so what it does commits with the look-up.
        if (found && whenWritten)
            whenWritten(db, w.row);
        return found;
    });
    // Yes and No settle the write. Held starts the wait before the next unasked try. Unknown keeps
    // the write for the next connection.
    if (outcome == Db::Written::Yes || outcome == Db::Written::No)
        Forget(kind, w.request);
    else if (outcome == Db::Written::Held)
        sinceHeld.start();
    return outcome;
}

Db::Written Settle(const QString& kind, bool tellUntold)
{
    const PendingWrite w = kept.at(kind);
    const Db::Written outcome = LookUp(kind);
    if (outcome == Db::Written::Unknown || outcome == Db::Written::Held) {
        if (tellUntold)
            MsgBox(UntoldText(w, outcome), Msg::Critical);
        return outcome;
    }
    const bool written = outcome == Db::Written::Yes;
    MsgBox(written ? WrittenText(w, true) : NotWrittenText(w, true), written ? Msg::Information : Msg::Critical);
    // Iterates a copy, since a listener may call OnSettled while being told.
    for (const Listener& l : std::vector<Listener>(listeners))
        if (l.context)
            l.heard(w, written);
    return outcome;
}

void DatabaseAnswered()
{
    // Only the window system's thread keeps writes and tells them; a connection of another thread is
    // none of the station's presses.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Nothing is queued off the window system's thread, with nothing kept, during a queued or
    // running settle, or within RetryMilliseconds of a Held outcome.
    if (!app || QThread::currentThread() != app->thread() || kept.empty() || scheduled || settling ||
        (sinceHeld.isValid() && !sinceHeld.hasExpired(RetryMilliseconds)))
        return;
    scheduled = true;
    QTimer::singleShot(0, qApp, settleWhenIdle);
}

void OnSettled(QObject* context, std::function<void(const PendingWrite&, bool written)> heard)
{
    // Listeners whose objects are gone are purged here rather than when told.
    std::erase_if(listeners, [](const Listener& l) { return !l.context; });
    listeners.push_back({context, std::move(heard)});
}

QString WrittenText(const PendingWrite& write, bool earlier)
{
    return "The database did not confirm " + write.what + (earlier ? at(write) : QString()) + ", but it was " +
           write.words.done + ".";
}

QString NotWrittenText(const PendingWrite& write, bool earlier)
{
    return lostWhile(write, earlier) + ". It was not " + write.words.done + ": nothing was written.";
}

QString UnkeptText(const QString& unkept)
{
    // Empty when the write was kept on disk, so callers can append the result unconditionally.
    return unkept.isEmpty() ? QString()
                            : " It could not be kept for a later start of the program (" + unkept +
                                  "): keep the program running until it is looked up.";
}

QString UntoldText(const PendingWrite& write, Db::Written outcome)
{
    // Reads, for example, that whether a booking was saved cannot be told yet because another
    // transaction still holds what it wrote.
    return lostWhile(write, false) + ", and whether it was " + write.words.done + " cannot be told " +
           Db::UntoldReason(outcome, "what it wrote") + ". Press " + write.words.button +
           " again later: it is looked up before it is " + write.words.done + " again.";
}

}
