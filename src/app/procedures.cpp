#include "procedures.h"

void registerProcedures()
{
}
