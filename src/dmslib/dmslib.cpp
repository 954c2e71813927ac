// DmsLib on systems where the family's document library is not installed: it
// takes the document-database context and "starts" the e-declaration
// program by answering as the real library does. Two variables of the
// environment let a test choose the answers ("1" or "0") and name a file that
// receives one line per call; the password never reaches that file.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#define DMS_EXPORT extern "C" __declspec(dllexport)
#define DMS_CALL __stdcall
#else
#define DMS_EXPORT extern "C" __attribute__((visibility("default")))
#define DMS_CALL
#endif

namespace {

bool g_context = false;

int answer(const char *variable, int fallback)
{
    const char *v = std::getenv(variable);
    return v && *v ? std::atoi(v) : fallback;
}

void record(const char *line)
{
    const char *file = std::getenv("DMSLIB_ZAPIS");
    if (!file || !*file)
        return;
    if (FILE *f = std::fopen(file, "a")) {
        std::fputs(line, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

#ifndef DMSLIB_WITHOUT_CONTEXT
bool filled(const char *text) { return text && *text; }
#endif

} // namespace

#ifndef DMSLIB_WITHOUT_CONTEXT
DMS_EXPORT int DMS_CALL SetRestrictedContextPropertiesTxtVer(char *server, char *database, char *login, char *password,
                                                              char *user, char *flag1, char *flag2, char *out1,
                                                              char *out2)
{
    char line[512];
    std::snprintf(line, sizeof line, "context %s|%s|%s|%s|%s|%s|password %s", server, database, login, user, flag1,
                  flag2, filled(password) ? "given" : "empty");
    record(line);
    const int fallback = filled(server) && filled(database) && filled(login) && filled(user) ? 1 : 0;
    const int result = answer("DMSLIB_KONTEKST", fallback);
    g_context = result == 1;
    if (out1)
        out1[0] = '\0';
    if (out2)
        out2[0] = '\0';
    return result;
}
#endif

DMS_EXPORT int DMS_CALL StartApp()
{
    const int result = answer("DMSLIB_START", 1);
    record(g_context ? "start with context" : "start without context");
    return result;
}
