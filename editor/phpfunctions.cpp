/*
 * Serves a fixed table of PHP functions in three forms: the whole command list, the titles of the
 * submenus that group it, and a lookup from command id to function name. The table is the one
 * source for the list and the lookup, so a new row reaches both. The titles are a separate list,
 * tied to the table only by position. Each form is built on its first call and then kept, so
 * callers get references that stay valid while the program runs.
 */
#include "editor/phpfunctions.h"

#include <QHash>

namespace {

// Each row holds a command id, a group number and the function's name. The group number matches a
// position in PhpFunctionSubmenus: 6 goes with "PHP Filesystem Functions". Ids must be unique but
// need not follow the row order: 33795 stands between 33740 and 33741. So don't work out a group
// or a row from an id by arithmetic.
const CPhpFunctionCommand kCommands[] = {
    // PHP Array Functions
    {33672, 0, "array"}, {33673, 0, "arsort"}, {33674, 0, "asort"}, {33675, 0, "compact"},
    {33676, 0, "count"}, {33677, 0, "current"}, {33678, 0, "each"}, {33679, 0, "end"},
    {33680, 0, "extract"}, {33681, 0, "in_array"}, {33682, 0, "key"}, {33683, 0, "next"},
    {33684, 0, "pos"}, {33685, 0, "prev"}, {33686, 0, "reset"},
    // PHP Class && Object Functions
    {33687, 1, "call_user_func_array"}, {33688, 1, "call_user_func"}, {33689, 1, "create_function"},
    {33690, 1, "func_get_arg"}, {33691, 1, "func_get_args"}, {33692, 1, "function_exists"},
    {33693, 1, "get_defined_functions"}, {33694, 1, "register_shutdown_function"},
    {33695, 1, "register_tick_function"}, {33696, 1, "unregister_tick_function"},
    // PHP Character Type Functions
    {33697, 2, "ctype_alnum"}, {33698, 2, "ctype_alpha"}, {33699, 2, "ctype_cntrl"}, {33700, 2, "ctype_digit"},
    {33701, 2, "ctype_graph"}, {33702, 2, "ctype_lower"}, {33703, 2, "ctype_print"}, {33704, 2, "ctype_punct"},
    {33705, 2, "ctype_space"}, {33706, 2, "ctype_upper"}, {33707, 2, "ctype_xdigit"},
    // PHP Date and Time FUnctions
    {33708, 3, "checkdate"}, {33709, 3, "date"}, {33710, 3, "getdate"}, {33711, 3, "gettimeofday"},
    {33712, 3, "gmdate"}, {33713, 3, "gmmktime"}, {33714, 3, "gmstrftime"}, {33715, 3, "localtime"},
    {33716, 3, "microtime"}, {33717, 3, "mktime"}, {33718, 3, "strftime"}, {33719, 3, "strtotime"},
    {33720, 3, "time"},
    // PHP Directory Functions
    {33721, 4, "chdir"}, {33722, 4, "chroot"}, {33723, 4, "closedir"}, {33724, 4, "getcwd"},
    {33725, 4, "opendir"}, {33726, 4, "readdir"}, {33727, 4, "rewinddir"}, {33728, 4, "scandir"},
    // PHP Error Handling
    {33729, 5, "debug_backtrace"}, {33730, 5, "debug_print_backtrace"}, {33731, 5, "error_log"},
    {33732, 5, "error_reporting"}, {33733, 5, "restore_error_handler"}, {33734, 5, "set_error_handler"},
    {33735, 5, "trigger_error"},
    // PHP Filesystem Functions
    {33736, 6, "basename"}, {33737, 6, "chmod"}, {33738, 6, "copy"}, {33739, 6, "dirname"},
    {33740, 6, "disk_free_space"}, {33795, 6, "disk_total_space"}, {33741, 6, "fclose"},
    {33742, 6, "fflush"}, {33743, 6, "fgetc"}, {33744, 6, "fgets"}, {33745, 6, "file_exists"},
    {33746, 6, "file"}, {33747, 6, "filesize"}, {33748, 6, "fopen"}, {33749, 6, "fseek"},
    {33750, 6, "ftell"}, {33751, 6, "fwrite"}, {33752, 6, "mkdir"}, {33753, 6, "rename"},
    {33754, 6, "rmdir"}, {33755, 6, "unlink"},
    // PHP Math Functions
    {33756, 7, "abs"}, {33757, 7, "acos"}, {33758, 7, "asin"}, {33759, 7, "atan"},
    {33760, 7, "base_convert"}, {33761, 7, "ceil"}, {33762, 7, "cos"}, {33763, 7, "floor"},
    {33764, 7, "log"}, {33765, 7, "mt_rand"}, {33766, 7, "mt_srand"}, {33767, 7, "pi"},
    {33768, 7, "pow"}, {33769, 7, "round"}, {33770, 7, "sin"}, {33771, 7, "sqrt"}, {33772, 7, "tan"},
    // PHP String Functions
    {33773, 8, "echo"}, {33774, 8, "explode"}, {33775, 8, "implode"}, {33776, 8, "ltrim"},
    {33777, 8, "parse_str"}, {33778, 8, "print"}, {33779, 8, "printf"}, {33780, 8, "rtrim"},
    {33781, 8, "sprintf"}, {33782, 8, "sscanf"}, {33783, 8, "str_replace"}, {33784, 8, "strcmp"},
    {33785, 8, "strlen"}, {33786, 8, "strncmp"}, {33787, 8, "strpos"}, {33788, 8, "strrev"},
    {33789, 8, "strstr"}, {33790, 8, "strtok"}, {33791, 8, "strtolower"}, {33792, 8, "strtoupper"},
    {33793, 8, "strtr"}, {33794, 8, "substr"}, {33796, 8, "trim"},
};

} // namespace

const QList<CPhpFunctionCommand>& PhpFunctionCommands()
{
    // Copies the rows in table order, so that order is what a caller sees when walking the list.
    static const QList<CPhpFunctionCommand> list(std::begin(kCommands), std::end(kCommands));
    return list;
}

const QList<QString>& PhpFunctionSubmenus()
{
    // The order must match the group numbers in the table, so inserting a title in the middle
    // means renumbering the rows behind it. The doubled "&&" is how Qt menu text shows one
    // ampersand; a single one would mark a shortcut key.
    static const QList<QString> names = {
        QStringLiteral("PHP Array Functions"),
        QStringLiteral("PHP Class && Object Functions"),
        QStringLiteral("PHP Character Type Functions"),
        QStringLiteral("PHP Date and Time FUnctions"),
        QStringLiteral("PHP Directory Functions"),
        QStringLiteral("PHP Error Handling"),
        QStringLiteral("PHP Filesystem Functions"),
        QStringLiteral("PHP Math Functions"),
        QStringLiteral("PHP String Functions"),
    };
    return names;
}

QByteArray PhpFunctionName(int commandId)
{
    // The hash is filled once, by a lambda run at the first call; later calls only look up.
    static const QHash<int, QByteArray> byId = [] {
        QHash<int, QByteArray> h;
        // A repeated id would silently replace the earlier name here, while the command list would
        // still hold both rows.
        for (const CPhpFunctionCommand& c : kCommands)
            h.insert(c.id, QByteArray(c.name));
        return h;
    }();
    // An id outside the table gives an empty array, so callers can use that to tell that the
    // command isn't one of these.
    return byId.value(commandId);
}
