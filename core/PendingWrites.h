#pragma once

#include "Db.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// A row a write left, by which it is found again: its table and a condition that only it meets.
struct WrittenRow {
    QString table;
    QString condition;
};

// How the messages of a write name what it does: "record", "recorded" and the button that does it.
struct WriteWords {
    QString verb;
    QString done;
    QString button;
};

// How a look-up waits for a transaction of the lost connection that the server still runs: behind
// the station's row of tbl_system, which every such write takes first (rows found by their values),
// or behind the lock on the row itself (rows found by their own key).
enum class LookUpTurn { Station, Row };

// A write of this station whose commit was sent and never confirmed: it may be in the database or not.
struct PendingWrite {
    // Writes of one kind wait for each other: a press of the kind looks this one up first.
    QString kind;
    // What names it in the messages ("the evening shift").
    QString what;
    // Tells a press again of the same request from another request of the kind.
    QString request;
    WrittenRow row;
    LookUpTurn turn = LookUpTurn::Station;
    WriteWords words;
    int station = 0;
    QDateTime pressed;
};

// The writes of this station still to be found out, one at most of each kind. Each is kept in the
// station's Windows directory too, so that the next start of the program, after a crash or a PC
// restarted during a network failure, finds it. A write is looked up before another of its kind is
// written, and as soon as the database answers again: after the next connection this station opens,
// once no dialog waits for an answer; its outcome is then told. A press made after that is a new act.
namespace PendingWrites {

// The folder of the Windows directory where they are kept, a file each.
QString Folder();
// Reads the kept writes of the folder, in place of those known so far.
void Load();
// Keeps write in place of the one of its kind. Returns why it could not be kept for a later start of
// the program ("" when it was).
QString Keep(const PendingWrite& write);
std::optional<PendingWrite> Of(const QString& kind);
// No longer keeps the write of kind when it was made for request.
void Forget(const QString& kind, const QString& request);

// Looks up the write of kind: Yes and No forget it. When it is found, whenWritten runs in the look-up's
// own transaction, with the row locked.
Db::Written LookUp(const QString& kind, const std::function<void(Connection&, const WrittenRow&)>& whenWritten = {});
// Looks up the write of kind and tells the user what was found: written, or not; an outcome that
// cannot be told yet is told only when tellUntold.
Db::Written Settle(const QString& kind, bool tellUntold);
// Called whenever a connection to the database opens: the kept writes are settled soon after.
void DatabaseAnswered();
// Runs heard, while context lives, for each kept write that a settle found written or not.
void OnSettled(QObject* context, std::function<void(const PendingWrite&, bool written)> heard);

// The messages. earlier names the time of the press, for a write told after other work.
QString WrittenText(const PendingWrite& write, bool earlier);
QString NotWrittenText(const PendingWrite& write, bool earlier);
QString UntoldText(const PendingWrite& write, Db::Written outcome);
// What follows UntoldText when Keep gave unkept, a reason why the write is not kept for a later start.
QString UnkeptText(const QString& unkept);

}
