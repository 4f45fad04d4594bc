#include "TaskScope.h"
#include "Globals.h"

namespace {

// The tasks begun and not yet ended: every handler runs on the user-interface thread.
int tasksUnderWay = 0;

}

TaskScope::TaskScope(const QString& task) : m_replaced(CurrentTask), m_inside(tasksUnderWay > 0)
{
    ++tasksUnderWay;
    CurrentTask = task;
}

TaskScope::~TaskScope()
{
    --tasksUnderWay;
    if (m_inside)
        CurrentTask = m_replaced;
}
