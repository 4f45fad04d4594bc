#pragma once

#include <QString>

// Names the task under way (CurrentTask) while a handler runs it. A task that runs inside another (a
// timer's tick while the other waits on a message box, a look-up in the other's dialog) gives the task
// it replaced back when it ends, so that the other's later failures are headed by the other's name.
// A task that ran inside none stays set when it ends: a later failure outside any task names it.
class TaskScope {
public:
    explicit TaskScope(const QString& task);
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

private:
    QString m_replaced;
    bool m_inside;
};
