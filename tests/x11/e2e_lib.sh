# The end-to-end tests' shared steps live in e2e/e2e_lib.sh beside the scenarios; the
# desktop tests source them by this path.
source "$(dirname "${BASH_SOURCE[0]}")/e2e/e2e_lib.sh"
