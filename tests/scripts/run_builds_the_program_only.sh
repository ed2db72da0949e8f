#!/usr/bin/env bash
# ./run.sh builds the program and what it needs at run time (its folder: the
# delivered databases, the templates, the resources), never a test program or
# a benchmark: those are ./test.sh's.
#
# A copy of run.sh runs beside stand-ins for the install and build scripts and
# for the program, so nothing is installed or started; the targets it asks the
# build script for then go to ninja, which lists every command they need from
# an empty build folder.
#
#   run_builds_the_program_only.sh <source folder> <build folder> <ninja>
set -euo pipefail
src="$1"
build="$2"
ninja="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/bin"
cp "$src/run.sh" "$work/run.sh"
printf '#!/usr/bin/env bash\n' >"$work/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\nprintf "%%s\\n" "$@" >"%s/targets"\n' "$work" >"$work/scripts/build.sh"
printf '#!/usr/bin/env bash\n' >"$work/build/bin/kavrend"
chmod +x "$work/scripts/install-deps.sh" "$work/scripts/build.sh" "$work/build/bin/kavrend"
KAV_BUILD_DIR="$work/build" bash "$work/run.sh"

targets=()
while IFS= read -r t; do
  [ -n "$t" ] && targets+=("$t")
done <"$work/targets"
if [ ${#targets[@]} -eq 0 ]; then
  echo "run.sh asks for every target of the build, the tests included"
  exit 1
fi
echo "run.sh builds: ${targets[*]}"

commands="$("$ninja" -C "$build" -t commands "${targets[@]}")"
fail=0
# Outputs of the test and benchmark folders are relative to the build folder;
# their sources lie under the source folder's tests/ and bench/.
if grep -E "(^| )(tests|bench)/|$src/(tests|bench)/|gtest|gmock|benchmark" <<<"$commands" | head -3 | cut -c1-300 | grep .; then
  echo "run.sh builds test or benchmark steps (above)"
  fail=1
fi
for needed in "bin/kavrend" "make_databases" "make_templates" "resources/program"; do
  if ! grep -q -- "$needed" <<<"$commands"; then
    echo "run.sh leaves out $needed"
    fail=1
  fi
done
echo "$(wc -l <<<"$commands") build steps"
exit $fail
