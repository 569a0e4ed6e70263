#pragma once
// The command handlers. Each takes the arguments tree, and argc and argv with the command
// word as argv[0] followed by the command's options; the result is the exit status.

typedef struct VELK_DB_NODE VELK_DB_NODE;

namespace stvtool {

using CommandHandler = int (*)(VELK_DB_NODE *args, int argc, char **argv);

int listTables(VELK_DB_NODE *args, int argc, char **argv);
int showTables(VELK_DB_NODE *args, int argc, char **argv);
int checkDb(VELK_DB_NODE *args, int argc, char **argv);
int createDb(VELK_DB_NODE *args, int argc, char **argv);
int listColumns(VELK_DB_NODE *args, int argc, char **argv);
int addObject(VELK_DB_NODE *args, int argc, char **argv);
int printObjects(VELK_DB_NODE *args, int argc, char **argv);
int toXml(VELK_DB_NODE *args, int argc, char **argv);
int createUserDb(VELK_DB_NODE *args, int argc, char **argv);
int createUser(VELK_DB_NODE *args, int argc, char **argv);
int createGroup(VELK_DB_NODE *args, int argc, char **argv);
int listGroups(VELK_DB_NODE *args, int argc, char **argv);
int listUsers(VELK_DB_NODE *args, int argc, char **argv);

}  // namespace stvtool
