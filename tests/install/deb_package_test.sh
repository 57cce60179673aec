#!/usr/bin/env bash
# The Debian package made by CPack: its fields, the packages it depends on (every
# library a program links, and Qt's platform plugins) and where its files go.
#
#   deb_package_test.sh BUILD_DIR

source "$(dirname "$0")/checks.sh" || exit 2
build_dir=$1
make_scratch_folder

"${CPACK_COMMAND:-cpack}" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch" \
    >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack"; finish; }
debs=("$scratch"/tessaril_*.deb)
expect_equal "packages made" 1 "${#debs[@]}"
deb=${debs[0]}
expect "dpkg-deb --info reads the package" dpkg-deb --info "$deb" >/dev/null

version=$("$build_dir/bin/tessaril-cli" --version)
expect_equal "Package" tessaril "$(dpkg-deb --field "$deb" Package)"
expect_equal "Version" "${version##* }" "$(dpkg-deb --field "$deb" Version)"
expect_equal "Architecture" "$(dpkg --print-architecture)" "$(dpkg-deb --field "$deb" Architecture)"
expect_equal "file name" "tessaril_${version##* }_$(dpkg --print-architecture).deb" "${deb##*/}"

# The names of the packages depended on, one a line, without versions.
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 \
    libpugixml1v5 qt6-qpa-plugins hicolor-icon-theme; do
    grep -qx "$package" <<<"$depends" || fail "Depends does not name $package"
done

# Every library a packaged program links comes from a package it depends on.
dpkg-deb -x "$deb" "$scratch/root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libraries=$(for program in "$scratch"/root/usr/bin/*; do
    readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
done | sort -u)
for library in $libraries; do
    package=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | head -n 1 | cut -d: -f1)
    if [[ -z $package ]]; then
        fail "no installed package holds $library, which a packaged program links"
    elif ! grep -qx "$package" <<<"$depends"; then
        fail "a packaged program links $library of $package, which Depends does not name"
    fi
done

# Where the files go: everything under /usr, each expected file in its place.
contents=$(dpkg-deb --contents "$deb")
paths=$(awk '{ print $NF }' <<<"$contents")
expect_equal "files outside /usr" "" "$(grep -v '^\./usr/' <<<"$paths")"
expected=(
    usr/bin/tessaril usr/bin/Ser_52310_Update usr/bin/tessaril-cli usr/bin/tessaril-sim
    usr/share/applications/tessaril.desktop
    usr/share/icons/hicolor/scalable/apps/tessaril.svg
    usr/share/man/man1/tessaril-cli.1.gz usr/share/man/man1/tessaril-sim.1.gz
    usr/share/bash-completion/completions/tessaril-cli
    usr/share/bash-completion/completions/tessaril-sim
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/tessaril.png")
done
for file in "$build_dir"/bin/LANGUAGE/*; do
    expected+=("usr/share/tessaril/LANGUAGE/${file##*/}")
done
for path in "${expected[@]}"; do
    grep -qx "\./$path" <<<"$paths" || fail "the package does not hold /$path"
done
for program in tessaril Ser_52310_Update tessaril-cli tessaril-sim; do
    grep -q "^-rwxr-xr-x root/root .* \./usr/bin/$program$" <<<"$contents" ||
        fail "/usr/bin/$program is not an executable owned by root"
done

finish
