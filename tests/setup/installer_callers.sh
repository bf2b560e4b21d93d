# Sourced by the tests that call SQLConfigDataSource through config_data_source, once under
# unixODBC and once under iODBC: the driver's entry, and the caller each installer is used
# through.

# driver_entry SETUP [NAME SETUP...]: an odbcinst.ini naming the driver "Quillbay ZET" with the
# setup library SETUP as its Setup=, and each further driver NAME with its own.
driver_entry() {
    local names=("Quillbay ZET") setups=("$1") i
    shift
    while [ $# -ge 2 ]; do
        names+=("$1")
        setups+=("$2")
        shift 2
    done
    printf '[ODBC Drivers]\n'
    printf '%s = Installed\n' "${names[@]}"
    for i in "${!names[@]}"; do
        printf '\n[%s]\nDriver = /usr/lib/nonexistent/libzetodbc.so\nSetup = %s\n' \
            "${names[$i]}" "${setups[$i]}"
    done
}

# callers_from UNIXODBC_CALLER [IODBC_CALLER]: the callers a test is given; without an iODBC
# caller, iodbc_caller is empty.
callers_from() {
    unixodbc_caller=$1
    iodbc_caller=${2:-}
}

# caller_for INSTALLER FOLDER [NAME=VALUE...]: sets caller to the command that calls through
# INSTALLER with the driver's odbcinst.ini in FOLDER, the iODBC caller with the variables given as
# well. unixODBC finds that file through ODBCSYSINI, which the test sets; iODBC takes ODBCINSTINI,
# a full path, which unixODBC would read as a name inside $ODBCSYSINI: so only iODBC's caller
# gets it.
caller_for() {
    local installer=$1 folder=$2
    shift 2
    case $installer in
    unixODBC) caller=("$unixodbc_caller") ;;
    iODBC) caller=(env "ODBCINSTINI=$folder/odbcinst.ini" "$@" "$iodbc_caller") ;;
    esac
}

# use_installer_files INSTALLER FOLDER [NAME=VALUE...]: caller_for, and ODBCSYSINI at FOLDER for
# unixODBC; for iODBC at a folder of unixODBC's own, so that reading through the wrong installer
# finds nothing.
use_installer_files() {
    caller_for "$@"
    case $1 in
    unixODBC) export ODBCSYSINI=$2 ;;
    iODBC)
        export ODBCSYSINI="$work/unixodbc-sys"
        mkdir -p "$ODBCSYSINI"
        ;;
    esac
}
