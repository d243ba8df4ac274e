# Sourced by the timing scripts beside it. editor_window PID prints the program's editor window
# (its title begins with EDIT), once the boxes that start-up shows are answered (Return to each);
# nothing, and a status of 1, when none comes within 40 seconds.
editor_window() {
    local pid=$1 win others w
    for _ in $(seq 200); do
        others=0; win=""
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            case "$(xdotool getwindowname "$w" 2>/dev/null)" in
                EDIT*) win=$w ;;
                *) others=1; xdotool windowactivate --sync "$w" key Return 2>/dev/null ;;
            esac
        done
        if [ -n "$win" ] && [ "$others" = 0 ]; then
            echo "$win"
            return 0
        fi
        sleep 0.2
    done
    return 1
}
