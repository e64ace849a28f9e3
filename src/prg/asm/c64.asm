; What the viewers share: the C64's registers and KERNAL entry points, the text screen BASIC
; runs in, the BASIC line that starts a program, and the ways into and out of a bitmap bank.

; --- VIC-II ---
vic_control1   = $d011          ; bit 5 bitmap mode, bit 4 display on, bit 3 25 rows, bits 0-2 y scroll
raster         = $d012          ; the raster line being drawn (low 8 bits; bit 8 is bit 7 of $d011)
sprites_on     = $d015          ; a bit per sprite; each one shown takes bus cycles from the CPU
vic_control2   = $d016          ; bit 4 multicolour, bit 3 40 columns, bits 0-2 x scroll
vic_memory     = $d018          ; bits 4-7 video matrix at n * $0400, bit 3 bitmap at $2000, both in the bank
vic_border     = $d020
vic_background = $d021
colour_ram     = $d800

; --- CIA 1: the keyboard matrix ---
keyboard_columns = $dc00        ; written: 0 selects every column
keyboard_rows    = $dc01        ; read: a 0 bit is a key held down

; --- CIA 2 ---
cia2_port_a    = $dd00          ; bits 0-1, inverted, choose the 16K bank the VIC-II sees
cia2_ddr_a     = $dd02          ; those two bits must be outputs

; --- the processor port: which ROMs and I/O the CPU sees ---
processor_port = $01
all_roms_and_io = $37           ; BASIC, KERNAL and I/O, as BASIC runs
roms_and_charset = $33          ; the character ROM at $d000-$dfff instead of I/O: reads see the ROM,
                                ; writes reach the RAM beneath, which the VIC-II sees in bank 3

; --- KERNAL ---
keys_waiting   = $c6            ; number of keys in the keyboard buffer
getin          = $ffe4          ; next key from the buffer, 0 when there is none
clear_screen   = $e544          ; the screen editor's clear screen (also fills colour RAM)

; --- the mode BASIC's text screen runs in, restored on the way out ---
text_bank_bits = %11            ; bank 0
text_memory    = $15            ; video matrix $0400, character ROM at $1000
text_control1  = $1b            ; text mode, display on, 25 rows, y scroll 3
text_control2  = $c8            ; hires, 40 columns
text_border    = 14             ; light blue
text_background = 6             ; blue

; --- zero page free for user programs ---
source         = $fb            ; two-byte pointers
target         = $fd
remainder      = $02

; One BASIC line at $0801, "2026 SYS <start>": the link to the next line, the line number, the
; SYS token ($9e), a space (LIST shows the line as stored), the address in PETSCII digits and the
; end of the line; a zero link ends the program.
basic_sys_line .macro start
        * = $0801
        .word end_of_basic
        .word 2026
        .byte $9e
        .text " ", format("%d", \start)
        .byte 0
end_of_basic
        .word 0
        .endm

; Shows the VIC-II the 16K bank of the given CIA 2 bits (3 - bank number).
select_vic_bank .macro bits
        lda cia2_ddr_a
        ora #%00000011
        sta cia2_ddr_a
        lda cia2_port_a
        and #%11111100
        ora #\bits
        sta cia2_port_a
        .endm

; Copies length bytes from "from" to "to" with the viewer's copy routine (#copy_routine).
copy_block .macro from, to, length
        lda #<\from
        sta source
        lda #>\from
        sta source+1
        lda #<\to
        sta target
        lda #>\to
        sta target+1
        ldx #>\length
        lda #<\length
        jsr copy
        .endm

; The copy routine itself, placed with "copy #copy_routine": X pages and then A bytes from
; (source) to (target), upwards.
copy_routine .macro
        sta remainder
        ldy #0
        cpx #0
        beq last_bytes
whole_pages
        lda (source),y
        sta (target),y
        iny
        bne whole_pages
        inc source+1
        inc target+1
        dex
        bne whole_pages
last_bytes
        cpy remainder
        beq copied
        lda (source),y
        sta (target),y
        iny
        bne last_bytes
copied
        rts
        .endm

; A delay of 5 * count + 1 cycles (count 1-256), Y counting down; the loop stays in one page, as a
; branch across a page would take a cycle more.
delay_loop .macro count
        ldy #<\count
        .page
loop    dey
        bne loop
        .endp
        .endm

; The colour RAM's 1000 bytes from "from": four runs of 250.
copy_colour_ram .macro from
        ldx #250
loop    lda \from - 1,x
        sta colour_ram - 1,x
        lda \from + 249,x
        sta colour_ram + 249,x
        lda \from + 499,x
        sta colour_ram + 499,x
        lda \from + 749,x
        sta colour_ram + 749,x
        dex
        bne loop
        .endm

; Waits until no key is held down, the RETURN that ran the program let go, with every keyboard
; column selected so that a key anywhere shows.
wait_for_no_key .macro
        lda #0
        sta keyboard_columns
loop    lda keyboard_rows
        cmp #$ff
        bne loop
        .endm

; Goes on with the next frame at "again" while no key is down; with a key down, lets the KERNAL's
; interrupt run again and returns to BASIC (#back_to_basic).
next_frame_or_basic .macro again
        lda keyboard_rows
        cmp #$ff
        bne key_down
        jmp \again
key_down
        cli
        #back_to_basic
        .endm

; Forgets the RETURN that ran the program, waits for the next key through the KERNAL, then returns
; to BASIC (#back_to_basic): how the still pictures end.
key_then_basic .macro
        lda #0
        sta keys_waiting
wait    jsr getin
        beq wait
        #back_to_basic
        .endm

; Gives BASIC its text screen back and returns to it: the screen editor's clear screen ends with
; the RTS that ends the SYS, and BASIC prints READY.
back_to_basic .macro
        lda #0                          ; forget the key
        sta keys_waiting
        lda cia2_port_a
        ora #text_bank_bits
        sta cia2_port_a
        lda #text_memory
        sta vic_memory
        lda #text_control2
        sta vic_control2
        lda #text_control1
        sta vic_control1
        lda #text_border
        sta vic_border
        lda #text_background
        sta vic_background
        jmp clear_screen
        .endm
