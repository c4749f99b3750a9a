# shellcheck shell=bash
# The parts the golden shards share (sourced by golden_legal.sh and golden_battle.sh): running the
# CLI's outputs, laying them out as one text and comparing that text with the recorded one.
#
# A shard's text is a section per output: a line "== KEY", the output's lines, and a last line
# "exit STATUS". The recorded text of each shard is kept in expected/, compressed with xz.

# golden_preload RUN_MANY: the LD_PRELOAD that loads the runner RUN_MANY; in a sanitized build
# the sanitizer's runtime comes first, as it must.
golden_preload() {
    local asan
    asan=$(ldd "$1" | awk '/libasan/ { print $3 }')
    echo "${asan:+$asan:}$1"
}

# golden_run CLI RUN_MANY DATA JOBS: every run of the job list JOBS (see run_many.cpp) made by
# one start of CLI, reading the data folder DATA.
golden_run() {
    local cli=$1 preload data=$3 jobs=$4
    preload=$(golden_preload "$2")
    if ! RUN_MANY_JOBS=$jobs LD_PRELOAD=$preload STACKMATE_DATA_DIR=$data "$cli"; then
        echo "the runs of $jobs could not all be made with $cli" >&2
        exit 1
    fi
}

# golden_text SECTIONS: the shard's text from SECTIONS, a line "KEY<TAB>OUTPUT FILE" per output.
golden_text() {
    awk -F '\t' '{
        print "== " $1
        lines = 0
        while ((read = (getline line < $2)) > 0) { print line; ++lines }
        if (read < 0 || lines == 0) { print "golden: no output in " $2 > "/dev/stderr"; exit 1 }
        close($2)
    }' "$1"
}

# golden_section TEXT KEY: the lines of KEY's section of TEXT.
golden_section() {
    awk -v key="$2" '/^== / { inside = substr($0, 4) == key; next } inside' "$1"
}

# golden_differing RECORDED ACTUAL: "KEY<TAB>NOTE" for each section that differs, in the order of
# the recorded text (then the new sections); NOTE says when one side has no such section.
golden_differing() {
    awk '
    FNR == 1 { ++file }
    /^== / {
        key = substr($0, 4)
        present[file, key] = 1
        if (!(key in known)) { known[key] = 1; order[++count] = key }
        next
    }
    { text[file, key] = text[file, key] $0 "\n" }
    END {
        for (i = 1; i <= count; ++i) {
            key = order[i]
            if (!((1, key) in present)) print key "\tnot recorded"
            else if (!((2, key) in present)) print key "\tno longer output"
            else if (text[1, key] != text[2, key]) print key "\t"
        }
    }' "$1" "$2"
}

# golden_check TITLE RECORDED ACTUAL MODE DESCRIBE: compares the shard's text ACTUAL with the
# recorded one (RECORDED, xz), or records it when MODE is --record. On a difference, names every
# differing section and shows the first ones in full: DESCRIBE KEY prints the input of KEY and
# the command that reproduces it, then come the lines that differ.
golden_check() {
    local title=$1 recorded=$2 actual=$3 mode=$4 describe=$5
    local total shown=3 context_lines=60
    total=$(grep -c '^== ' "$actual")
    if [ "$mode" = --record ]; then
        xz -9e -T1 -c "$actual" >"$recorded.new"
        mv "$recorded.new" "$recorded"
        echo "recorded $total outputs into $recorded"
        return 0
    fi
    local expected="$actual.recorded"
    if ! xz -dc "$recorded" >"$expected"; then
        echo "$title: cannot read the recorded outputs $recorded"
        exit 1
    fi
    if cmp -s "$expected" "$actual"; then
        echo "$total outputs identical to the recorded ones"
        return 0
    fi
    local differing="$actual.differing"
    golden_differing "$expected" "$actual" >"$differing"
    echo "$title: $(wc -l <"$differing") of $total outputs differ from the recorded ones:"
    cut -f1 "$differing" | head -n 40 | paste -sd ',' | sed 's/,/, /g' | fold -s -w 96 |
        sed 's/^/  /; s/ *$//'
    (($(wc -l <"$differing") <= 40)) || echo "  ..."
    local key note
    head -n "$shown" "$differing" | while IFS=$'\t' read -r key note; do
        echo
        echo "==== $key${note:+ ($note)}"
        "$describe" "$key"
        local lines
        lines=$(diff -u --label recorded --label now <(golden_section "$expected" "$key") \
            <(golden_section "$actual" "$key") | tail -n +3 || true)
        echo "-- its output, recorded (-) and now (+); lines gone: $(grep -c '^-' <<<"$lines")," \
            "new: $(grep -c '^+' <<<"$lines")"
        printf '%s\n' "$lines" | head -n "$context_lines"
        local more=$(($(printf '%s\n' "$lines" | wc -l) - context_lines))
        ((more <= 0)) || echo "... and $more more lines"
    done
    exit 1
}
